#pragma once
// Where a document excerpt lies: the two keys "source_size" and "document_location_data" of a
// knowledge entry's metadata object. "document_location_data" holds the JSON text of an array
// of locations, decoded a second time. Written compact, keys in the order of toJson.

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <cstdint>

namespace iw::document {

// One page's part of an excerpt: page character indices from startPosition to one past
// endPosition. Locations are records: sets of them hold records, not values, so there is no
// comparison.
struct LocationData {
    int chapter = 0;
    int page = 0;  // from 0
    int startPosition = 0;
    int endPosition = 0;

    // Each key absent or null reads as 0. Throws RecordError for a value that is no integer.
    static LocationData fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // "LocationData(chapter: 0, page: 2, startPosition: 5, endPosition: 9)"
    QString toString() const;
};

struct DocumentMeta {
    std::int64_t sourceSize = 0;  // bytes of the document when the excerpt was taken
    QList<LocationData> documentLocationData;

    // Never fails: metadata that does not hold a readable value gives defaultValue().
    static DocumentMeta fromJson(const nlohmann::ordered_json& metadata);
    // Size 0 and one location (0, 0, -1, -1), which marks nothing.
    static DocumentMeta defaultValue();
    nlohmann::ordered_json toJson() const;
};

}  // namespace iw::document
