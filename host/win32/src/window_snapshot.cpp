#include "host_win32/window_snapshot.h"

namespace iw::host {

WindowSnapshot SnapshotOf(HWND window) {
    WindowSnapshot snapshot;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!window || !IsWindow(window) || !GetWindowPlacement(window, &placement)) return snapshot;
    snapshot.exists = true;
    snapshot.visible = IsWindowVisible(window) && placement.showCmd != SW_HIDE;
    snapshot.minimized =
        IsIconic(window) || placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE;
    const RECT& normal = placement.rcNormalPosition;
    snapshot.normal = {int(normal.left), int(normal.top), int(normal.right), int(normal.bottom)};
    return snapshot;
}

void SaveWindowPlacement(const MonitorProvider& monitors, HWND window) {
    SaveWindowPlacement(monitors, SnapshotOf(window));
}

}  // namespace iw::host
