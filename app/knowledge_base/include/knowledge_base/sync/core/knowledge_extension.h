#pragma once
// Readers and writers of a knowledge entry's metadata, a JSON object kept as compact text (key
// order is part of the data: the digest is taken over the text). The entry's sort page is the
// database's knowledgeSortPage.

#include "core/iw_error.h"
#include "lib_base/database/tables/knowledge.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace iw::knowledge_base {

struct SummaryEntity;

// Metadata that a reader which passes errors on cannot use; the text says what was wrong.
class MetadataFormatError : public IwError {
public:
    using IwError::IwError;
};

namespace knowledge_extension {

// The metadata object (a new empty one for absent, empty, undecodable or non-object text) with
// the key set to the value: an existing key keeps its place, a new one goes last. Compact JSON.
QString setMetaInfo(const nlohmann::ordered_json& value, const QString& key, const std::optional<QString>& metadata);

// The "page" of the first location in the metadata's "document_location_data" text; none when
// there is no such text or no location. Throws MetadataFormatError for metadata that is no JSON
// object, a location value that is no text, or a location text that is no array of objects.
std::optional<std::int64_t> getMetaFromString(const QString& metadata);

}  // namespace knowledge_extension

struct KnowledgeExtension {
    // The text under "unique_identifier" or "author"; none for absent, empty or undecodable
    // metadata, metadata that is no object, or a missing or non-text value.
    static std::optional<QString> identifier(const db::KnowledgeData& entry);
    static std::optional<QString> author(const db::KnowledgeData& entry);
    // A copy of the metadata object; an empty object when there is none to read.
    static nlohmann::ordered_json metaMap(const db::KnowledgeData& entry);
    // The source path's last component ends in ".note" (any case); a name whose only dot is its
    // first character has no extension.
    static bool isNote(const db::KnowledgeData& entry);
    // The handwriting file in the signed-in user's mark folder; none without a handwriting name
    // or for one that is no plain file name.
    static QCoro::Task<std::optional<QString>> markFilePath(db::KnowledgeData entry);
    // The page counted from 0: for a document its source page, else its first location's page;
    // for a note its "note_page" minus 1; none otherwise and on any error.
    static std::optional<std::int64_t> parsePage(const db::KnowledgeData& entry);
};

struct SummaryEntityMetaExtension {
    // The text under the server record's "unique_identifier", by KnowledgeExtension's rule.
    static std::optional<QString> identifier(const SummaryEntity& entry);
};

}  // namespace iw::knowledge_base
