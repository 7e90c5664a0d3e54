/*
 * Converts the metadata of a web page between JSON and WebMetaInfo. Reading accepts incomplete or
 * wrongly typed input without an error, and writing leaves out what is not set, so an absent field
 * stays absent over a round trip.
 */
#include "knowledge_base/module/knowledge_detail/web_meta_info.h"

namespace iw::knowledge_base {
namespace {

std::optional<QString> textOf(const nlohmann::ordered_json& json, const char* key) {
    if (!json.is_object()) return std::nullopt;
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace

WebMetaInfo WebMetaInfo::fromJson(const nlohmann::ordered_json& json) {
    // Only the URL falls back to an empty string; the other texts keep the difference between
    // absent and empty.
    WebMetaInfo info{.url = textOf(json, "url").value_or(QString()),
                     .siteName = textOf(json, "site_name"),
                     .author = textOf(json, "author"),
                     .description = textOf(json, "description"),
                     .publishTime = std::nullopt};
    if (const std::optional<QString> time = textOf(json, "publish_time")) {
        const QDateTime parsed = QDateTime::fromString(*time, Qt::ISODateWithMs);
        // Text that does not parse as an ISO date leaves the time unset, so toJson never writes an
        // invalid one from here.
        if (parsed.isValid()) info.publishTime = parsed;
    }
    return info;
}

nlohmann::ordered_json WebMetaInfo::toJson() const {
    nlohmann::ordered_json json{{"url", url.toStdString()}};
    if (siteName) json["site_name"] = siteName->toStdString();
    if (author) json["author"] = author->toStdString();
    if (description) json["description"] = description->toStdString();
    if (publishTime) json["publish_time"] = publishTime->toString(Qt::ISODateWithMs).toStdString();
    return json;
}

}  // namespace iw::knowledge_base
