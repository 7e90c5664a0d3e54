#pragma once
// The page a note window shows: its layers, the current layer, the image stack the page
// painter draws (background record last) and the page's links. Registered permanently; emptied when the note closes.

#include <plugin_note/domain/entities/layer_data.h>
#include <plugin_note/domain/entities/link_entity.h>
#include <plugin_note/domain/usecases/get_layer_images_usecase.h>

#include <QList>

#include <cstdint>
#include <memory>

namespace iw::plugin_note {

class CurrentPageState {
public:
    static std::shared_ptr<CurrentPageState> get();

    QList<note::LayerData> layerList;
    std::int64_t currentLayerId = note::GetLayerImagesParams::allLayers;
    // Filled in place by the page loads; shared with the painter.
    std::shared_ptr<note::LayerImageList> layerImageList = std::make_shared<note::LayerImageList>();
    bool isRepaint = false;
    QList<note::LinkEntity> linkList;

    // The first record that is not the background and has a bitmap, or none.
    const note::LayerImageData* firstPageImage() const;

    void dispose();
};

}  // namespace iw::plugin_note
