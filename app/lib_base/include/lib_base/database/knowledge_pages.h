#pragma once
// The page key by which knowledge entries are sorted (sort_page), and the page readings of an
// entry's metadata (the text of a JSON object) it falls back on. Source types: 1 an excerpt of a
// document, 2 an excerpt of a note.

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace iw::db {

// The first run of decimal digits in the trimmed text; 0 when there is none or it overflows.
std::int64_t firstDecimalNumber(const QString& text);

// The metadata as a JSON object; nullopt (with the reason in `error`, when given) for text that
// is no JSON or no object.
std::optional<nlohmann::ordered_json> parseMetadataObject(const QString& metadata, QString* error = nullptr);

// The page the metadata object names for the source type: "note_page" for a note excerpt (an
// integer, or text holding one), the first "document_location_data" page for a document
// excerpt; 0 otherwise.
std::int64_t pageFromMetadata(std::int64_t sourceType, const nlohmann::ordered_json& metadata);

// The "page" of the first element of the metadata's "document_location_data" (a list, or the
// text of one); 0 when any of that is missing or of another kind.
std::int64_t extractDocPageFromMeta(const QString& metadata);

// The sort page of an entry: the first decimal number of its source page; when that is missing
// or 0, the page its metadata names; 0 when the metadata is no JSON object.
std::int64_t knowledgeSortPage(std::int64_t sourceType, const std::optional<QString>& sourcePage,
                               const std::optional<QString>& metadata);

}  // namespace iw::db
