#include "IwProcess/iwgenericsfunction/rect_conversions.h"

#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_ops.h"
#include "log/debug_dump.h"
#include "log/note_log.h"

#include <cmath>

namespace notecore {
namespace {

void logRotation(std::int32_t rotationType, std::int32_t pageOrientation) {
    DEBUGLOG(__FILE__, __LINE__, true, "rotation " + std::to_string(rotationType),
             "orientation " + std::to_string(pageOrientation));
}

// The rectangle scaled between the models (d of isDiffMachineType).
Rect machineScaled(const Rect& rect, std::int32_t difference) {
    switch (difference) {
    case 0: return rect;
    case 1: return scaleRect(rect, kSmallToLargePage);
    case 2: return scaleRect(rect, kLargeToSmallPage);
    default:
        NOTE_LOG(ERROR) << "wrong machine type";
        return rect;
    }
}

Rect scaledBy(const Rect& rect, double numerator, double denominator) {
    return scaleRect(rect, static_cast<float>(numerator / denominator));
}

const Rect& presetOf(const PageGeometry& geometry, RotationClass rotation) {
    return geometry.screenPresets[static_cast<std::size_t>(rotation)];
}

bool isPortraitPage(std::int32_t orientation) { return rotationClassOf(orientation) == RotationClass::Portrait; }
bool isLandscapePage(std::int32_t orientation) { return rotationClassOf(orientation) == RotationClass::Landscape; }

}  // namespace

Rect scaleRect(const Rect& rect, float factor) { return rectScale(rect, factor, factor); }

bool formatRectByRotationType(Rect& rect, std::int32_t orientation, const std::string& modelCode) {
    const PageSize page = makePageSize(orientation, modelCode);
    rect = rectIntersection(rect, {0, 0, page.width, page.height});
    return true;
}

Rect pageRectToScreenRect(Rect pageRect, std::int32_t pageOrientation, std::int32_t rotationType,
                          const std::string& fileModel, const std::string& currentModel) {
    logRotation(rotationType, pageOrientation);
    const Rect working =
        machineScaled(pageRect, isDiffMachineType(machineTypeFromName(fileModel), machineTypeFromName(currentModel)));
    const PageGeometry geometry = currentGeometry();
    const RotationClass rotation = rotationClassOf(rotationType);
    if (isPortraitPage(pageOrientation)) {
        if (rotation == RotationClass::Portrait) return working;
        if (rotation == RotationClass::EnlargedPortrait) {
            return scaledBy(working, presetOf(geometry, RotationClass::EnlargedPortrait).width,
                            presetOf(geometry, RotationClass::Portrait).width);
        }
    } else if (isLandscapePage(pageOrientation)) {
        if (rotation == RotationClass::Landscape) return working;
        if (rotation == RotationClass::EnlargedLandscape) {
            return scaledBy(working, presetOf(geometry, RotationClass::EnlargedLandscape).width,
                            presetOf(geometry, RotationClass::Landscape).width);
        }
    } else {
        NOTE_LOG(ERROR) << "iPageOrientation error";
        return pageRect;
    }
    NOTE_LOG(ERROR) << "iRotationType error";
    return pageRect;
}

Rect screenRectToPageRect(Rect screenRect, std::int32_t rotationType, std::int32_t pageOrientation,
                          const std::string& currentModel, const std::string& fileModel, const Rect& contextScreenRect) {
    logRotation(rotationType, pageOrientation);
    const Rect working =
        machineScaled(screenRect, isDiffMachineType(machineTypeFromName(currentModel), machineTypeFromName(fileModel)));
    const PageGeometry geometry = currentGeometry();
    const RotationClass rotation = rotationClassOf(rotationType);
    const bool trimmed = rotation != RotationClass::Unknown && contextScreenRect != presetOf(geometry, rotation);
    if (trimmed) NOTE_LOG(INFO) << "need TrimmingRectCV process";
    const auto pageMatches = [&](bool matches) {
        if (!matches) NOTE_LOG(ERROR) << "iPageOrientation error";
        return matches;
    };
    const Rect& portrait = presetOf(geometry, RotationClass::Portrait);
    const Rect& landscape = presetOf(geometry, RotationClass::Landscape);
    switch (rotation) {
    case RotationClass::Portrait:
        if (!pageMatches(isPortraitPage(pageOrientation))) return screenRect;
        return trimmed ? scaledBy(working, contextScreenRect.width, portrait.width) : working;
    case RotationClass::Landscape:
        if (!pageMatches(isLandscapePage(pageOrientation))) return screenRect;
        return trimmed ? scaledBy(working, contextScreenRect.width, landscape.width) : working;
    case RotationClass::EnlargedLandscape:
        if (!pageMatches(isLandscapePage(pageOrientation))) return screenRect;
        return scaledBy(working, landscape.width, presetOf(geometry, RotationClass::EnlargedLandscape).width);
    case RotationClass::EnlargedPortrait:
        if (!pageMatches(isPortraitPage(pageOrientation))) return screenRect;
        return scaledBy(working, portrait.width, presetOf(geometry, RotationClass::EnlargedPortrait).width);
    case RotationClass::Unknown: break;
    }
    NOTE_LOG(ERROR) << "iRotationType error";
    return screenRect;
}

void firstTrailSize(std::int16_t out[2], const TrailList& trails) {
    for (const TrailContainer& trail : trails) {
        if (trail.maxX != 0 && trail.maxY != 0) {
            out[0] = static_cast<std::int16_t>(trail.maxX);
            out[1] = static_cast<std::int16_t>(trail.maxY);
            return;
        }
    }
}

Rect mapRectToDigitizer(const Rect& rect, std::int32_t xRange, std::int32_t yRange, std::int32_t orientation,
                        const std::string& modelCode) {
    const PageSize page = makePageSize(orientation, modelCode);
    const double lastColumn = page.width - 1.0;
    const double lastRow = page.height - 1.0;
    const auto nearest = [](double value) { return static_cast<std::int32_t>(std::lround(value)); };
    return {nearest(rect.y * double(xRange) / lastRow),
            nearest((page.width - double(rect.x) - rect.width - 1) * yRange / lastColumn),
            nearest(rect.height * double(xRange) / lastRow), nearest(rect.width * double(yRange) / lastColumn)};
}

Rect mapPointToImage(const Rect& rect, std::int32_t xRange, std::int32_t yRange, std::int32_t rotationType,
                     std::int32_t machineType) {
    return mapRectToDigitizer(rect, xRange, yRange, rotationType, machineTypeName(machineType));
}

}  // namespace notecore
