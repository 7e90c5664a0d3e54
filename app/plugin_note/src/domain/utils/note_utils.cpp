/*
 * Ensures that a page has layers and that one of them is current. getCurrentLayerId relies on a
 * list that is not empty, such as trimLayerData returns.
 */
#include <plugin_note/domain/utils/note_utils.h>

namespace iw::note::NoteUtils {
namespace {

LayerData defaultLayer(const QString& name, std::int64_t id, bool current) {
    LayerData layer;
    layer.name = name;
    layer.layerId = id;
    layer.isAllowAdd = true;
    layer.isCurrentLayer = current;
    layer.isVisible = true;
    return layer;
}

QVariantMap describe(const LayerData& layer) {
    return {{QStringLiteral("id"), QVariant::fromValue<qint64>(layer.layerId.value_or(0))},
            {QStringLiteral("name"), layer.name.value_or(QString())}};
}

}  // namespace

QList<LayerData> trimLayerData(const std::optional<QList<LayerData>>& layers) {
    if (layers && !layers->isEmpty()) return *layers;
    // A missing list and an empty one are treated alike: both give a current main layer and a
    // background layer.
    return {defaultLayer(QStringLiteral("MAINLAYER"), 0, true), defaultLayer(QStringLiteral("BGLAYER"), backgroundLayerId, false)};
}

QVariantMap getCurrentLayerId(QList<LayerData>& layers) {
    for (const LayerData& layer : layers) {
        if (layer.isCurrentLayer) return describe(layer);
    }
    // No layer was marked, so the last one becomes current in the caller's list too.
    LayerData& last = layers.last();
    last.isCurrentLayer = true;
    return describe(last);
}

}  // namespace iw::note::NoteUtils
