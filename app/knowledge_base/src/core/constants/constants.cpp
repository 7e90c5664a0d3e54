/*
 * Supplies two built-in knowledge base records and the translated texts used around knowledge
 * bases. The records are made in memory and not read from the database, with the ids 0 for the
 * default base and -1 for the one that stands for all bases.
 */
#include "knowledge_base/core/constants/constants.h"

#include "core/clock.h"
#include "lib_base/translation.h"

namespace iw::knowledge_base {
namespace {

db::KnowledgeBaseData pseudoBase(std::int64_t id, const QString& nameKey) {
    db::KnowledgeBaseData base;
    base.id = id;
    base.name = iw::tr(nameKey);
    base.state = db::KnowledgeRecordState::normal;
    base.syncState = db::KnowledgeSyncStatus::synced;
    base.creationTime = iw::clock().now();
    // Copied from the first time, not read from the clock again, so both are exactly equal.
    base.lastModifiedTime = base.creationTime;
    return base;
}

}  // namespace

namespace constants {

// Built on the first call and kept until the program ends, so the name is translated and the time
// taken once. The returned reference stays valid.
const db::KnowledgeBaseData& defaultKnowledgeBase() {
    static const db::KnowledgeBaseData base = pseudoBase(0, QStringLiteral("digest_knowledge_base_default_name"));
    return base;
}

const db::KnowledgeBaseData& allKnowledgeBase() {
    static const db::KnowledgeBaseData base = pseudoBase(-1, QStringLiteral("digest_knowledge_base_all"));
    return base;
}

}  // namespace constants

QString KnowledegStrings::saveFailed(const QString& text) {
    return iw::trArgs(QStringLiteral("digest_modify_hint_save_failed"), {text});
}

QString KnowledegStrings::annotation() { return iw::tr(QStringLiteral("digest_export_annotation")); }

QString KnowledegStrings::pageNumber(const QString& page) {
    return iw::trArgs(QStringLiteral("digest_detail_page_number"), {page});
}

QString KnowledegStrings::knowledgeBaseNameEmpty() { return iw::tr(QStringLiteral("digest_knowledge_base_name_empty")); }

QString KnowledegStrings::knowledgeBaseNameTooLong() {
    // The 150 is message text here; this function checks no length.
    return iw::trArgs(QStringLiteral("digest_knowledge_base_name_too_long"), {QStringLiteral("150")});
}

QString KnowledegStrings::knowledgeBaseNameIllegal() {
    QString characters;
    // Adds a zero-width space after each of the nine characters, which gives the unbroken run
    // places to wrap. The result is 18 characters long but looks like nine.
    for (const QChar character : QStringLiteral("\\/:*?\"<>|")) characters += QString(character) + QChar(0x200B);
    return iw::trArgs(QStringLiteral("digest_knowledge_base_illegal_name"), {characters});
}

QString KnowledegStrings::confirmDeleteKnowledge(int count) {
    return iw::trArgs(QStringLiteral("digest_knowledge_confirm_delete"), {QString::number(count)});
}

QString KnowledegStrings::exportSuccess() { return iw::tr(QStringLiteral("document_export_exporting_to")); }

QString KnowledegStrings::exportFailed() { return iw::tr(QStringLiteral("digest_export_failed")); }

QString KnowledegStrings::importing() { return iw::tr(QStringLiteral("digest_import_importing_hint")); }

QString KnowledegStrings::tipsReplace() { return iw::tr(QStringLiteral("digest_import_replace_tips")); }

QString KnowledegStrings::btnReplace() { return iw::tr(QStringLiteral("digest_import_btn_replace")); }

}  // namespace iw::knowledge_base
