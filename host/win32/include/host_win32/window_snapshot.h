#pragma once
// What saving the placement needs of a Win32 window (GetWindowPlacement): whether it exists, is
// shown and is minimised, and its normal (restored) rectangle, also while maximised.

#include "host_core/window_placement.h"

#include <windows.h>

namespace iw::host {

WindowSnapshot SnapshotOf(HWND window);

// Saves the window's placement as SaveWindowPlacement does for its snapshot.
void SaveWindowPlacement(const MonitorProvider& monitors, HWND window);

}  // namespace iw::host
