#pragma once
// Layer-list helpers of the page loads.

#include <plugin_note/domain/entities/layer_data.h>

#include <QList>
#include <QVariantMap>

#include <optional>

namespace iw::note::NoteUtils {

// A copy of a present, non-empty list; otherwise the two default layers, MAINLAYER (id 0,
// current) and BGLAYER (id -1).
QList<LayerData> trimLayerData(const std::optional<QList<LayerData>>& layers);

// {"id": layer id (0 when absent), "name": its name ("" when absent)} of the first layer
// flagged current; when none is, the last layer is flagged current and answers. The list is
// not empty (it is always trimmed first).
QVariantMap getCurrentLayerId(QList<LayerData>& layers);

}  // namespace iw::note::NoteUtils
