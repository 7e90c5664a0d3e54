#pragma once
// What an entry taken from a web page keeps of the page in its metadata object: its address,
// site name, author, description and publication time. Readers are lenient: a value of another
// type than text is no value (the address then ""), a time that does not parse is none.

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace iw::knowledge_base {

struct WebMetaInfo {
    QString url;
    std::optional<QString> siteName;
    std::optional<QString> author;
    std::optional<QString> description;
    std::optional<QDateTime> publishTime;

    static WebMetaInfo fromJson(const nlohmann::ordered_json& json);
    // "url" always; the others only when set, the time as ISO 8601 text.
    nlohmann::ordered_json toJson() const;
    bool operator==(const WebMetaInfo&) const = default;
};

}  // namespace iw::knowledge_base
