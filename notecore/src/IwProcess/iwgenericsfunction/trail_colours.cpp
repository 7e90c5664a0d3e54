// Colour rewrites of new strokes and of old link bitmaps.

#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "log/debug_dump.h"

#include <array>
#include <string>

namespace notecore {
namespace {

struct ColourChange {
    std::int32_t from;
    std::int32_t to;
};

// Old grey pen colours (and their variants of pen types 5 and 11) and the colours they become.
constexpr std::array<ColourChange, 4> kGreyColours{{{48, 157}, {49, 158}, {80, 201}, {81, 202}}};
// Black and the greys move to the variant one higher for the marker pens.
constexpr std::array<ColourChange, 3> kMarkerColours{{{0, 1}, {48, 49}, {80, 81}}};
constexpr std::array<ColourChange, 4> kGreyCodes{{{'c', 0x9D}, {'g', 0x9E}, {'d', 0xC9}, {'h', 0xCA}}};

bool isMarkerPen(std::int32_t penType) { return penType == 5 || penType == 11; }

template <std::size_t Count>
const ColourChange* findChange(const std::array<ColourChange, Count>& changes, std::int32_t from) {
    for (const ColourChange& change : changes) {
        if (change.from == from) return &change;
    }
    return nullptr;
}

}  // namespace

void TrailContainer::whiteToNearWhite() {
    if (penColor == kEraserLineColor) penColor = kNearWhiteColor;
}

void TrailContainer::toMarkerColor() {
    if (!isMarkerPen(penType)) return;
    if (const ColourChange* change = findChange(kMarkerColours, penColor)) penColor = change->to;
}

void TrailContainer::convertColorForVersion() {
    const ColourChange* change = findChange(kGreyColours, penColor);
    if (!change) return;
    DEBUGLOG(__FILE__, __LINE__, true, "this is " + std::to_string(change->from), "convert to " + std::to_string(change->to));
    penColor = change->to;
}

void rleCodesToGrey(unsigned char* codes, std::int32_t length) {
    for (std::int32_t at = 0; at < length; at += 2) {
        if (const ColourChange* change = findChange(kGreyCodes, codes[at])) codes[at] = static_cast<unsigned char>(change->to);
    }
}

}  // namespace notecore
