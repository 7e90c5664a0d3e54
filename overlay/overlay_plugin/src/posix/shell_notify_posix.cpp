// Linux: no file manager reads the snapshot, so there is nobody to tell.
#include "overlay_plugin/sync_overlay_plugin.h"

namespace iw::overlay {

OverlayPluginEnvironment OverlayPluginEnvironment::system() {
    return {.notifyItem = [](std::u16string_view) {}, .module = OverlayModuleEnvironment::system()};
}

}  // namespace iw::overlay
