/*
 * Turns the stored registry values into a start rectangle and writes the window's present one
 * back. Loading gives an invalid record when the values cannot be read, the default when they
 * break the limits or do not suit the monitors, and the stored rectangle otherwise; StartPlacement
 * fits whatever is valid and uses the default for the rest. Saving applies the same limits and
 * on-screen test as loading. Nothing is cached here: monitors are asked for anew by each step that
 * needs them.
 */
#include "host_core/window_placement.h"

#include "registry/registry.h"

#include <algorithm>
#include <cstring>

namespace iw::host {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 860;
constexpr int kFallbackOrigin = 10;
// How many pixels of the window must reach into the work area before the fit leaves its position
// alone.
constexpr int kMargin = 100;

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Passing this also keeps the edge sums small: at most 32768 + 7680 = 40448, far from overflowing
// an int.
bool withinLimits(const PlacementRecord& r) {
    using L = PlacementLimits;
    return inRange(r.width, L::minWidth, L::maxWidth) && inRange(r.height, L::minHeight, L::maxHeight) &&
           inRange(r.x, L::minCoordinate, L::maxCoordinate) && inRange(r.y, L::minCoordinate, L::maxCoordinate);
}

// Right and bottom edges are exclusive, so with monitors at 0 to 1920 and 1920 to 3840, x = 1920
// belongs to the second only.
const Monitor* monitorFromPoint(const std::vector<Monitor>& all, int x, int y) {
    for (const Monitor& monitor : all) {
        if (monitor.bounds.contains(x, y)) return &monitor;
    }
    return nullptr;
}

long long overlapArea(const Rect& a, const Rect& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides are tested because two negative ones would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

// The monitor the rectangle overlaps most; none when it overlaps no monitor.
const Monitor* monitorFromRect(const std::vector<Monitor>& all, const Rect& rect) {
    const Monitor* best = nullptr;
    long long bestArea = 0;
    for (const Monitor& monitor : all) {
        const long long area = overlapArea(monitor.bounds, rect);
        // Strictly greater, so on a tie the earlier monitor stays and a zero overlap is never
        // chosen.
        if (area > bestArea) {
            best = &monitor;
            bestArea = area;
        }
    }
    return best;
}

// A value of at most four bytes, zero-extended; a missing or longer one is unreadable.
std::optional<std::int32_t> readDword(const registry::Key& key, std::u16string_view name) {
    registry::Value value;
    if (key.queryValue(name, value) != registry::kSuccess || value.data.size() > 4) return std::nullopt;
    std::uint32_t number = 0;
    // Lowest byte first: 00 05 00 00 gives 0x500, which is 1280. An empty value reads as 0.
    for (std::size_t i = 0; i < value.data.size(); ++i) number |= std::uint32_t(value.data[i]) << (8 * i);
    std::int32_t signedNumber = 0;
    // The bits are kept as they are, so 0xFFFFFFF6 becomes -10; positions left of or above the
    // primary monitor are negative.
    std::memcpy(&signedNumber, &number, sizeof number);
    return signedNumber;
}

std::uint32_t asDword(std::int32_t number) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

}  // namespace

int CountMonitors(const MonitorProvider& monitors) { return int(monitors.monitors().size()); }

bool IsRectOnAnyMonitor(const MonitorProvider& provider, int x, int y, int width, int height) {
    const std::vector<Monitor> all = provider.monitors();
    const int points[5][2] = {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height},
                              {x + width / 2, y + height / 2}};
    for (const auto& point : points) {
        if (monitorFromPoint(all, point[0], point[1])) return true;
    }
    // Catches a rectangle whose corners and centre all miss, such as one reaching across a small
    // monitor off its centre.
    const Rect rect{x, y, x + width, y + height};
    return std::any_of(all.begin(), all.end(), [&](const Monitor& m) { return overlapArea(m.bounds, rect) > 0; });
}

PlacementRecord DefaultWindowPlacement(const MonitorProvider& provider) {
    const std::vector<Monitor> all = provider.monitors();
    PlacementRecord record{0, 0, kDefaultWidth, kDefaultHeight, int(all.size()), true};
    const auto primary = std::find_if(all.begin(), all.end(), [](const Monitor& m) { return m.primary; });
    if (primary == all.end()) {
        record.x = record.y = kFallbackOrigin;
        return record;
    }
    const Rect& work = primary->workArea;
    // A work area of 1920 x 1040 at 0, 0 gives 1280 x 860 at 320, 90; one of 1024 x 768 is filled
    // exactly.
    record.width = std::min(kDefaultWidth, work.width());
    record.height = std::min(kDefaultHeight, work.height());
    record.x = work.left + (work.width() - record.width) / 2;
    record.y = work.top + (work.height() - record.height) / 2;
    return record;
}

PlacementRecord LoadWindowPlacement(const MonitorProvider& monitors) {
    registry::Key key;
    if (registry::Key::root(registry::Hive::kCurrentUser).open(kPlacementKey, registry::kRead, key) != registry::kSuccess)
        return {};
    const auto width = readDword(key, u"Width");
    const auto height = readDword(key, u"Height");
    const auto x = readDword(key, u"X");
    const auto y = readDword(key, u"Y");
    const auto count = readDword(key, u"MonitorCount");
    // Lets go of the opened key before deleteTree may remove the same path.
    key = registry::Key();
    // The monitor count may be missing; the comparison with the present count is then skipped.
    if (!width || !height || !x || !y) return {};
    const PlacementRecord stored{*x, *y, *width, *height, count.value_or(0), true};
    // A stored width of 500, for example, deletes the key and yields the default, marked valid.
    if (!withinLimits(stored)) {
        registry::Key::root(registry::Hive::kCurrentUser).deleteTree(kPlacementKey);
        return DefaultWindowPlacement(monitors);
    }
    // Here the key stays; only this start ignores the stored rectangle.
    if ((count && *count != CountMonitors(monitors)) || !IsRectOnAnyMonitor(monitors, *x, *y, *width, *height))
        return DefaultWindowPlacement(monitors);
    return stored;
}

PlacementRecord FitPlacementToMonitor(const MonitorProvider& provider, PlacementRecord record) {
    // Matters for a default shrunk to a small work area: a height of 560 is raised to 600 again.
    record.width = std::max(record.width, PlacementLimits::minWidth);
    record.height = std::max(record.height, PlacementLimits::minHeight);
    const std::vector<Monitor> all = provider.monitors();
    const Monitor* monitor =
        monitorFromRect(all, Rect{record.x, record.y, record.x + record.width, record.y + record.height});
    if (!monitor) return DefaultWindowPlacement(provider);
    const Rect& work = monitor->workArea;
    // With a work area from 0 to 1920 and a width of 1280, x = -1200 leaves 80 pixels in view and
    // becomes 0, x = 1850 becomes 640, and x = -1000 stays.
    if (record.x + record.width < work.left + kMargin)
        record.x = work.left;
    else if (record.x > work.right - kMargin)
        record.x = work.right - record.width;
    if (record.y + record.height < work.top + kMargin)
        record.y = work.top;
    else if (record.y > work.bottom - kMargin)
        record.y = work.bottom - record.height;
    // Comes last because the step above can push a tall window up: height 1200 in a work area of
    // 1040 gives y = -160, which returns to 0 and keeps the top edge in reach.
    if (record.y < work.top) record.y = work.top;
    record.monitorCount = int(all.size());
    record.valid = true;
    return record;
}

void SaveWindowPlacement(const MonitorProvider& monitors, const WindowSnapshot& window) {
    if (!window.exists || !window.visible || window.minimized) return;
    const PlacementRecord record{window.normal.left, window.normal.top, window.normal.width(), window.normal.height(), 0,
                                 true};
    // A refused rectangle leaves the values of the last good save in place.
    if (!withinLimits(record) || !IsRectOnAnyMonitor(monitors, record.x, record.y, record.width, record.height)) return;
    registry::Key key;
    if (registry::Key::root(registry::Hive::kCurrentUser)
            .create(kPlacementKey, registry::kRead | registry::kSetValue, key) != registry::kSuccess)
        return;
    key.setDword(u"X", asDword(record.x));
    key.setDword(u"Y", asDword(record.y));
    key.setDword(u"Width", asDword(record.width));
    key.setDword(u"Height", asDword(record.height));
    // The count is taken now, not from the record, whose own stays 0; the next load compares it
    // with the monitors it finds.
    key.setDword(u"MonitorCount", asDword(CountMonitors(monitors)));
}

PlacementRecord StartPlacement(const MonitorProvider& monitors) {
    const PlacementRecord loaded = LoadWindowPlacement(monitors);
    return loaded.valid ? FitPlacementToMonitor(monitors, loaded) : DefaultWindowPlacement(monitors);
}

}  // namespace iw::host
