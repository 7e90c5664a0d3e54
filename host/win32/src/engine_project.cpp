#include "host_win32/view_controller.h"

namespace iw::host {

EngineProject ProjectForDataFolder(std::wstring_view folder) {
    const std::wstring base(folder);
    return {base + L"\\shellui_assets", base + L"\\icudtl.dat", base + L"\\app.so", {}};
}

}  // namespace iw::host
