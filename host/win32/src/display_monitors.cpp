#include "host_win32/display_monitors.h"

#include <windows.h>

namespace iw::host {
namespace {

Rect rectOf(const RECT& rect) { return {int(rect.left), int(rect.top), int(rect.right), int(rect.bottom)}; }

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
            {rectOf(info.rcMonitor), rectOf(info.rcWork), (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

}  // namespace

std::vector<Monitor> DisplayMonitors::monitors() const {
    std::vector<Monitor> all;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&all));
    return all;
}

}  // namespace iw::host
