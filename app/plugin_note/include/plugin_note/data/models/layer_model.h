#pragma once
// The data source's form of a page's layer, read from the library's layer information: a
// JSON array of objects with the seven flags (JSON booleans, all present), "name" (text, null
// or absent) and "layerId" (an integer, null or absent). Anything else is a LayerInfoError.

#include <plugin_note/domain/entities/layer_data.h>

#include <core/iw_error.h>

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace iw::note {

class LayerInfoError : public IwError {
public:
    using IwError::IwError;
};

struct LayerModel : LayerData {
    static LayerModel fromjson(const nlohmann::json& object);
    // The nine keys in the order isBackgroundLayer, isAllowAdd, isCurrentLayer, isDeleted,
    // isVisible, isAllowUp, isAllowDown, name, layerId.
    nlohmann::ordered_json toJson() const;
    // The layer as the viewer sees it: a nameless layer of id -1 to 3 gets its display name,
    // any other nameless one "".
    LayerData toEntity() const;
};

// The layers of a layer information text in array order; none for "none" or an empty text.
std::optional<QList<LayerModel>> parseLayerInfo(const QString& text);

}  // namespace iw::note
