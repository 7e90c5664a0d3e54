#include "knowledge_base/sync/core/knowledge_extension.h"

#include "lib_base/database/knowledge_pages.h"

namespace iw::knowledge_base {

using Json = nlohmann::ordered_json;

namespace knowledge_extension {

QString setMetaInfo(const Json& value, const QString& key, const std::optional<QString>& metadata) {
    Json object = Json::object();
    if (metadata && !metadata->isEmpty()) {
        if (std::optional<Json> decoded = db::parseMetadataObject(*metadata)) object = std::move(*decoded);
    }
    object[key.toStdString()] = value;
    return QString::fromStdString(object.dump());
}

std::optional<std::int64_t> getMetaFromString(const QString& metadata) {
    QString reason;
    const std::optional<Json> object = db::parseMetadataObject(metadata, &reason);
    if (!object) throw MetadataFormatError(QStringLiteral("metadata: ") + reason);
    const auto found = object->find("document_location_data");
    if (found == object->end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw MetadataFormatError(QStringLiteral("document_location_data is no text"));
    const Json locations = Json::parse(found->get<std::string>(), nullptr, false);
    if (!locations.is_array()) throw MetadataFormatError(QStringLiteral("document_location_data is no JSON list"));
    if (locations.empty()) return std::nullopt;
    const Json& first = locations.front();
    if (!first.is_object()) throw MetadataFormatError(QStringLiteral("a location is no object"));
    const auto page = first.find("page");
    if (page == first.end() || page->is_null()) return std::nullopt;
    if (!page->is_number_integer()) throw MetadataFormatError(QStringLiteral("a location's page is no integer"));
    return page->get<std::int64_t>();
}

}  // namespace knowledge_extension

std::optional<QString> KnowledgeExtension::author(const db::KnowledgeData& entry) {
    if (!entry.metadata) return std::nullopt;
    const std::optional<Json> object = db::parseMetadataObject(*entry.metadata);
    if (!object) return std::nullopt;
    const auto found = object->find("author");
    if (found == object->end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace iw::knowledge_base
