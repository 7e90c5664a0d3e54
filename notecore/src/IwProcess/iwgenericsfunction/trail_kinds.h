#pragma once
// Stroke kinds by m_trailType, and the rewrites of colour codes. The tests on a stroke and on a
// bare value agree; a negative value belongs to no kind.
//
//   title stroke               1000000 to 1255255
//   text-box stroke            5000000 to 5002000
//   link stroke               20000000 to 26000000, with the sub-kinds
//     24 (own bitmap)         24000000 to 24000003
//     25                      25000000 to 25000003

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>

namespace notecore {

bool isTitleTrailType(std::int32_t trailType);
bool isLinkTrailType(std::int32_t trailType);
bool isLinkTrailType24(std::int32_t trailType);

// Title styles (title stroke kinds) renumbered in files from 20230015 on, where their grey is
// stored as the grey value: 1048254 -> 1157254, 1080000 -> 1201000; any other stays.
std::int32_t upgradedTitleStyle(std::int32_t style);

bool isTrailType5M(const TrailContainer& trail);
bool isLinkSubKind24(const TrailContainer& trail);

// The stroke loaders' hook for link strokes; it leaves the stroke as it is.
inline void keepLinkTrailType(const TrailContainer&) {}

// Colour values of strokes and layer pixels.
inline constexpr std::int32_t kEraserLineColor = 255;
inline constexpr std::int32_t kNearWhiteColor = 254;
// Pen types the list clean-ups treat specially.
inline constexpr std::int32_t kEraseAreaPen = 3;
inline constexpr std::int32_t kRegionSelectionPen = 4;
inline constexpr std::int32_t kEraserSelectionPen = 9;

// In a buffer of (code, length) pairs of a layer or link bitmap, the old grey code bytes 'c',
// 'g', 'd', 'h' become 0x9D, 0x9E, 0xC9, 0xCA. A length of 0 or less changes nothing.
void rleCodesToGrey(unsigned char* codes, std::int32_t length);

}  // namespace notecore
