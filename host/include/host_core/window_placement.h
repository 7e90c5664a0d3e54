#pragma once
// Where the main window goes: the normal rectangle the user left it in, kept in the current
// user's registry under "Software\Inkwarden\InkwardenTandro\Window" ("X", "Y", "Width",
// "Height", "MonitorCount", each a REG_DWORD), checked against fixed limits and the monitors
// present now, and pulled into a monitor's work area so the window never opens out of reach.
// Without a usable stored rectangle the window opens at 1280 x 860 centred on the primary
// monitor's work area. Rectangles are the window frame's, in the monitors' pixels.
// UI thread only.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace iw::host {

inline constexpr std::u16string_view kPlacementKey = u"Software\\Inkwarden\\InkwardenTandro\\Window";

// Edges as Win32 has them: right and bottom lie one past the last pixel.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

struct Monitor {
    Rect bounds;
    Rect workArea;
    bool primary = false;
};

// The display monitors present now.
class MonitorProvider {
public:
    virtual ~MonitorProvider() = default;
    virtual std::vector<Monitor> monitors() const = 0;
};

struct PlacementRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t monitorCount = 0;
    bool valid = false;
    bool operator==(const PlacementRecord&) const = default;
};

// All bounds inclusive.
struct PlacementLimits {
    static constexpr int minWidth = 800, maxWidth = 7680;
    static constexpr int minHeight = 600, maxHeight = 4320;
    static constexpr int minCoordinate = -32768, maxCoordinate = 32768;
};

// What saving needs to know of the window.
struct WindowSnapshot {
    bool exists = false;
    bool visible = false;
    bool minimized = false;
    Rect normal;  // the restored rectangle, also while maximised
};

int CountMonitors(const MonitorProvider& monitors);
bool IsRectOnAnyMonitor(const MonitorProvider& monitors, int x, int y, int width, int height);
PlacementRecord DefaultWindowPlacement(const MonitorProvider& monitors);
// Invalid when nothing usable is stored; out-of-range values delete the key.
PlacementRecord LoadWindowPlacement(const MonitorProvider& monitors);
PlacementRecord FitPlacementToMonitor(const MonitorProvider& monitors, PlacementRecord record);
// Writes nothing for a hidden or minimised window or a rectangle out of limits or off-screen.
void SaveWindowPlacement(const MonitorProvider& monitors, const WindowSnapshot& window);
// Load, fit, or the default: where the window starts.
PlacementRecord StartPlacement(const MonitorProvider& monitors);

}  // namespace iw::host
