/*
 * Holds the layers and links of the current page in one object that get() creates on first use and
 * registers as permanent.
 */
#include "plugin_note/activity/states/current_page_state.h"

#include "lib_base/dependency_registry.h"

namespace iw::plugin_note {

std::shared_ptr<CurrentPageState> CurrentPageState::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<CurrentPageState>()) return registry.find<CurrentPageState>();
    return registry.put(std::make_shared<CurrentPageState>(), {.tag = {}, .permanence = Permanence::permanent});
}

// The pointer is borrowed from the list, so do not keep it past dispose(). Null means that no
// layer except the background has an image.
const note::LayerImageData* CurrentPageState::firstPageImage() const {
    for (const auto& record : *layerImageList) {
        if (record && record->layerId != note::backgroundLayerId && record->noteImage) return record.get();
    }
    return nullptr;
}

// Empties the lists but leaves the object registered.
void CurrentPageState::dispose() {
    layerImageList->clear();
    layerList.clear();
    linkList.clear();
}

}  // namespace iw::plugin_note
