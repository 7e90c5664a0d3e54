#pragma once
// The two knowledge bases that are no rows: the default base (id 0, empty unique attribute),
// which holds every entry whose base attribute is empty, and the view of all entries (id -1).
// Each is made at its first use, with the time of that moment, and never stored.

#include "lib_base/database/tables/knowledge_base.h"

#include <QString>

namespace iw::knowledge_base {

namespace constants {
const db::KnowledgeBaseData& defaultKnowledgeBase();
const db::KnowledgeBaseData& allKnowledgeBase();
}  // namespace constants

struct KnowledegStrings {
    // "digest_modify_hint_save_failed" with the text in its placeholder.
    static QString saveFailed(const QString& text);
    // "digest_export_annotation".
    static QString annotation();
    // "digest_detail_page_number" with the page in its placeholder.
    static QString pageNumber(const QString& page);
    static QString knowledgeBaseNameEmpty();
    // With the limit, "150".
    static QString knowledgeBaseNameTooLong();
    // With the nine characters a name must not hold, each followed by a zero-width space.
    static QString knowledgeBaseNameIllegal();
    static QString confirmDeleteKnowledge(int count);
    // The export's outcome: "document_export_exporting_to" (the path follows it directly) and
    // "digest_export_failed".
    static QString exportSuccess();
    static QString exportFailed();
    // The import: "digest_import_importing_hint", "digest_import_replace_tips" and
    // "digest_import_btn_replace".
    static QString importing();
    static QString tipsReplace();
    static QString btnReplace();
};

}  // namespace iw::knowledge_base
