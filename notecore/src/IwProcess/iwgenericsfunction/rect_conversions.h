#pragma once
// Rectangles between a file's page coordinates and the current device's screen, across tablet
// models and rotations, and from page pixels to digitizer units. On a code error the
// conversions log and return their input.

#include "IwProcess/iwgenericsfunction/rect.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>

namespace notecore {

// Small page to large page and back (1920 / 1404 and 1404 / 1920).
inline constexpr float kSmallToLargePage = 1.3675214f;
inline constexpr float kLargeToSmallPage = 0.73125f;

// Every value times the factor, to the nearest integer (halves away from zero).
Rect scaleRect(const Rect& rect, float factor);
// Clips rect to the page of the orientation and model; an empty intersection gives all zero.
// Always true.
bool formatRectByRotationType(Rect& rect, std::int32_t orientation, const std::string& modelCode);

// Page coordinates of a file (its model fileModel, page orientation) into screen coordinates of
// the current device (currentModel, rotation type).
Rect pageRectToScreenRect(Rect pageRect, std::int32_t pageOrientation, std::int32_t rotationType,
                          const std::string& fileModel, const std::string& currentModel);
// Screen coordinates back into the file's page coordinates, including the trimming scale when
// the context's screen rectangle differs from the rotation's preset.
Rect screenRectToPageRect(Rect screenRect, std::int32_t rotationType, std::int32_t pageOrientation,
                          const std::string& currentModel, const std::string& fileModel, const Rect& contextScreenRect);

// maxX and maxY of the first stroke whose both are non-zero; out unchanged when none is.
void firstTrailSize(std::int16_t out[2], const TrailList& trails);

// A rectangle in page pixels into digitizer units (x range xRange, y range yRange), for the
// page of the orientation and model code: a quarter turn with the axes scaled, each value to
// the nearest integer (halves away from zero).
Rect mapRectToDigitizer(const Rect& rect, std::int32_t xRange, std::int32_t yRange, std::int32_t orientation,
                        const std::string& modelCode);
// mapRectToDigitizer for the model of the machine type.
Rect mapPointToImage(const Rect& rect, std::int32_t xRange, std::int32_t yRange, std::int32_t rotationType,
                     std::int32_t machineType);

}  // namespace notecore
