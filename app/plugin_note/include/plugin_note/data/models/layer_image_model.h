#pragma once
// The data source's form of one image of a page's stack; its entity is a record shared by the
// page cache and the page on screen.

#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/domain/entities/layer_data.h>

#include <memory>

namespace iw::note {

struct LayerImageModel : LayerImageData {
    SharedLayerImage toEntity() const { return std::make_shared<LayerImageData>(*this); }
};

}  // namespace iw::note
