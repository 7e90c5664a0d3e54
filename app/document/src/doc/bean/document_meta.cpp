/*
 * Converts a document's metadata, its source size and a list of locations, to and from JSON. The
 * locations travel as JSON text inside a JSON string, so reading parses twice and writing dumps
 * the array before storing it. DocumentMeta::fromJson does not pass on a record error or a JSON
 * error: either one replaces the whole result with the default value.
 */
#include "document/doc/bean/document_meta.h"

#include "document/doc/bean/record_error.h"

namespace iw::document {
namespace {

using Json = nlohmann::ordered_json;

// Missing and null both give 0, but a value of another type throws, which costs the caller all of
// the metadata and not just this field.
int integerOrZero(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return 0;
    if (!found->is_number_integer()) throw RecordError(QStringLiteral("\"%1\" is no integer").arg(QLatin1String(key)));
    return found->get<int>();
}

DocumentMeta readMeta(const Json& metadata) {
    if (!metadata.is_object()) throw RecordError(QStringLiteral("metadata is no object"));
    const auto text = metadata.find("document_location_data");
    if (text == metadata.end() || !text->is_string()) throw RecordError(QStringLiteral("no location text"));
    const Json locations = Json::parse(text->get<std::string>());
    if (!locations.is_array()) throw RecordError(QStringLiteral("the location text is no array"));

    DocumentMeta meta;
    for (const Json& location : locations) {
        // Entries that are no objects are skipped without an error; an empty array gives an empty
        // list, not the default.
        if (location.is_object()) meta.documentLocationData.append(LocationData::fromJson(location));
    }
    const auto size = metadata.find("source_size");
    if (size != metadata.end() && !size->is_null()) {
        if (!size->is_number_integer()) throw RecordError(QStringLiteral("\"source_size\" is no integer"));
        meta.sourceSize = size->get<std::int64_t>();
    }
    return meta;
}

}  // namespace

LocationData LocationData::fromJson(const Json& json) {
    return {integerOrZero(json, "chapter"), integerOrZero(json, "page"), integerOrZero(json, "startPosition"),
            integerOrZero(json, "endPosition")};
}

Json LocationData::toJson() const {
    return Json{{"chapter", chapter}, {"page", page}, {"startPosition", startPosition}, {"endPosition", endPosition}};
}

QString LocationData::toString() const {
    return QStringLiteral("LocationData(chapter: %1, page: %2, startPosition: %3, endPosition: %4)")
        .arg(chapter)
        .arg(page)
        .arg(startPosition)
        .arg(endPosition);
}

DocumentMeta DocumentMeta::fromJson(const Json& metadata) {
    try {
        return readMeta(metadata);
    } catch (const RecordError&) {
        return defaultValue();
    } catch (const Json::exception&) {
        return defaultValue();
    }
}

// One location at chapter 0, page 0 with both positions -1, unlike a location read from {}, whose
// positions are 0.
DocumentMeta DocumentMeta::defaultValue() { return {0, {LocationData{0, 0, -1, -1}}}; }

Json DocumentMeta::toJson() const {
    Json locations = Json::array();
    for (const LocationData& location : documentLocationData) locations.push_back(location.toJson());
    return Json{{"source_size", sourceSize}, {"document_location_data", locations.dump()}};
}

}  // namespace iw::document
