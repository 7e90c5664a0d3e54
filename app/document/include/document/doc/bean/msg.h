#pragma once
// One message of the background worker that loads mark pages for the annotations panel.

#include <nlohmann/json.hpp>

#include <QString>

namespace iw::document {

struct Msg {
    QString id;  // "markPages", "landscapeMap", "pngPathsMap" or "pngPathsFiveStarMap"
    int index = 0;
    QString name;

    // Throws RecordError unless "id" and "name" are texts and "index" an integer.
    static Msg fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // "{id: markPages, index: 0, name: 3}"
    QString toString() const;

    friend bool operator==(const Msg&, const Msg&) = default;
};

}  // namespace iw::document
