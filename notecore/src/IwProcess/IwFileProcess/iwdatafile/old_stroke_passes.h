#pragma once
// The passes that bring the strokes of a page read from an old stroke layout into the shape the
// rest of the library expects: old colour codes, the main layer of each stroke, erasing by
// white strokes drawn over the same path, hidden white strokes that open a group, and the
// removal of erased strokes. The strokes a pass keeps keep their numbers (m_trailNumInPage),
// which other strokes refer to. Each pass works on a stroke vector only; the loaders
// (old_stroke_loaders.h) choose which passes a layout needs.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <array>
#include <cstdint>
#include <functional>

namespace notecore {

// The status a white stroke over the path of another gets, and the status of a hidden one.
inline constexpr std::int32_t kErasedStatus = -1;
inline constexpr std::int32_t kHiddenStatus = -99;
// trailNum or preNum of a stroke that clears its layer; preNum of an eraser stroke taken over.
inline constexpr std::int32_t kClearingMark = -3;
inline constexpr std::int32_t kTakenEraserMark = -2;
// The thickness the 0001 layout gives a five-star stroke of the main layer.
inline constexpr std::int32_t kMainLayerFiveStarThickness = 100;
inline constexpr std::size_t kOldLayerCount = 4;

// penColor -102 becomes 80 and -101 becomes 48; other values stay.
void convertOldColourCodes(TrailContainer& trail);
// Colour 255, a pen type other than 3 and 4, and not a clearing stroke.
bool isWhiteCandidate(const TrailContainer& trail);
// An erased stroke, or one of pen type -3, 3 or 4: what the 016 layout drops while reading.
bool isDroppedWhileReading(const TrailContainer& trail);

// The strokes of each layer 0 to 3 in file order; a stroke of another layer joins the layer of
// the stroke before it (layer 0 at first) and takes that layer.
std::array<TrailList, kOldLayerCount> splitOldLayers(TrailList trails);

// What the white-over pass does with a five-star stroke of the main layer.
enum class MainLayerFiveStar { Drop, Thicken };

struct WhiteOverRules {
    MainLayerFiveStar fiveStar = MainLayerFiveStar::Drop;
    // Asked after the clearing cut and before each white stroke; true ends the pass.
    std::function<bool()> stopRequested{};
};

// One layer's strokes (or a whole 0001 page) after its last clearing stroke, without erased
// strokes and without the white strokes that repeat an earlier path (with what they erase),
// appended to output; eraser pens (type 3) leave marked with preNum -2. False, with output
// untouched, when the rules' stop request ended it.
bool appendAfterWhiteOver(TrailList trails, TrailList& output, const WhiteOverRules& rules);
// appendAfterWhiteOver with five-star strokes of the main layer dropped and no stop, count set
// to the output's size.
void appendLayerTrails(TrailList trails, TrailList& output, std::int32_t& count);

// Marks -99 the white candidates that open a group of a layer while every stroke of the group
// so far is hidden.
void hideGroupOpeningWhiteTrails(TrailList& trails);
// When some stroke is negative: keeps the strokes that are not, without pen types -3, 3 and 4,
// in order. Otherwise the vector stays as it is.
void compactTrails(TrailList& trails);

}  // namespace notecore
