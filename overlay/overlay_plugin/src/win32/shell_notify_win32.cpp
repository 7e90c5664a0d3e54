// Windows: the file manager redraws an item after SHCNE_UPDATEITEM, posted without waiting.
#include "overlay_plugin/sync_overlay_plugin.h"

#include <windows.h>
#include <shlobj.h>

namespace iw::overlay {

OverlayPluginEnvironment OverlayPluginEnvironment::system() {
    return {
        .notifyItem =
            [](std::u16string_view path) {
                const std::wstring item(path.begin(), path.end());
                SHChangeNotify(SHCNE_UPDATEITEM, SHCNF_PATHW, item.c_str(), nullptr);
            },
        .module = OverlayModuleEnvironment::system(),
    };
}

}  // namespace iw::overlay
