/*
 * Parses a JSON array of note layers into models, writes a model back as JSON and fills in default
 * names for the entity. Reading is strict: a missing or mistyped flag throws LayerInfoError, and
 * one bad layer fails the whole list. Name and id may be missing or null. Empty text and "none"
 * give nullopt, unlike "[]", which gives an empty list.
 */
#include <plugin_note/data/models/layer_model.h>

#include <plugin_note/common/global.h>

namespace iw::note {
namespace {

bool flagOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        throw LayerInfoError(QStringLiteral("layer flag %1 is missing or not a boolean").arg(QLatin1String(key)));
    return found->get<bool>();
}

template <class T>
std::optional<T> optionalOf(const nlohmann::json& object, const char* key, bool (nlohmann::json::*is)() const noexcept,
                            const char* kind) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!((*found).*is)()) throw LayerInfoError(QStringLiteral("layer %1 is not %2").arg(QLatin1String(key), QLatin1String(kind)));
    return found->get<T>();
}

}  // namespace

LayerModel LayerModel::fromjson(const nlohmann::json& object) {
    if (!object.is_object()) throw LayerInfoError(QStringLiteral("a layer is not a JSON object"));
    LayerModel layer;
    layer.isBackgroundLayer = flagOf(object, "isBackgroundLayer");
    layer.isAllowAdd = flagOf(object, "isAllowAdd");
    layer.isCurrentLayer = flagOf(object, "isCurrentLayer");
    layer.isVisible = flagOf(object, "isVisible");
    layer.isDeleted = flagOf(object, "isDeleted");
    layer.isAllowUp = flagOf(object, "isAllowUp");
    layer.isAllowDown = flagOf(object, "isAllowDown");
    if (const auto name = optionalOf<std::string>(object, "name", &nlohmann::json::is_string, "a text"))
        layer.name = QString::fromStdString(*name);
    layer.layerId = optionalOf<std::int64_t>(object, "layerId", &nlohmann::json::is_number_integer, "an integer");
    return layer;
}

nlohmann::ordered_json LayerModel::toJson() const {
    // ordered_json keeps insertion order, so the order of these lines is the order of the keys in
    // the text.
    nlohmann::ordered_json json;
    json["isBackgroundLayer"] = isBackgroundLayer;
    json["isAllowAdd"] = isAllowAdd;
    json["isCurrentLayer"] = isCurrentLayer;
    json["isDeleted"] = isDeleted;
    json["isVisible"] = isVisible;
    json["isAllowUp"] = isAllowUp;
    json["isAllowDown"] = isAllowDown;
    // An unset name is written as null; optionalOf reads null as unset, so a round trip keeps it.
    json["name"] = name ? nlohmann::ordered_json(name->toStdString()) : nlohmann::ordered_json(nullptr);
    json["layerId"] = layerId ? nlohmann::ordered_json(*layerId) : nlohmann::ordered_json(nullptr);
    return json;
}

LayerData LayerModel::toEntity() const {
    LayerData layer = *this;
    if (!layer.name) {
        const QStringList& names = Global::layerList();
        // Names are shifted by one against ids: id -1 takes names[0] and id 2 takes names[3]. A
        // missing id gives slot -99, which is out of range, so the name becomes empty.
        const std::int64_t slot = layerId.value_or(-100) + 1;
        layer.name = slot >= 0 && slot < names.size() ? names[qsizetype(slot)] : QString();
    }
    return layer;
}

std::optional<QList<LayerModel>> parseLayerInfo(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("none")) return std::nullopt;
    nlohmann::json array;
    try {
        array = nlohmann::json::parse(text.toStdString());
    } catch (const nlohmann::json::exception& error) {
        throw LayerInfoError(QStringLiteral("layer information is not JSON: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!array.is_array()) throw LayerInfoError(QStringLiteral("layer information is not a JSON array"));
    QList<LayerModel> layers;
    // The first bad layer throws out of the loop; no partial list is returned.
    for (const nlohmann::json& object : array) layers.append(LayerModel::fromjson(object));
    return layers;
}

}  // namespace iw::note
