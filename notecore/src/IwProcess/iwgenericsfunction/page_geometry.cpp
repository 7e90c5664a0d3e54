#include "IwProcess/iwgenericsfunction/page_geometry.h"

#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "log/note_log.h"

#include <mutex>

namespace notecore {
namespace {

std::mutex geometryMutex;
PageGeometry geometry;

PageGeometry geometryOf(std::int32_t machineType) {
    const ModelPage page = machineType == kMachineHeron ? kLargePage : kSmallPage;
    PageGeometry result;
    result.machineType = machineType;
    result.portrait = {page.width, page.height};
    result.landscape = {page.height, page.width};
    result.enlargedLandscape = {page.enlarged, page.height};
    result.enlargedPortrait = {page.height, page.enlarged};
    const PageGeometry::Size sizes[] = {result.portrait, result.landscape, result.enlargedLandscape, result.enlargedPortrait};
    for (std::size_t index = 0; index < result.screenPresets.size(); ++index) {
        result.screenPresets[index] = {0, 0, sizes[index].width, sizes[index].height};
    }
    return result;
}

}  // namespace

PageGeometry currentGeometry() {
    std::lock_guard lock(geometryMutex);
    return geometry;
}

PageGeometry setGeometryForMachineType(std::int32_t machineType) {
    const PageGeometry replacement = geometryOf(machineType);
    std::lock_guard lock(geometryMutex);
    geometry = replacement;
    return replacement;
}

void resetGeometry() {
    std::lock_guard lock(geometryMutex);
    geometry = PageGeometry{};
}

PageGeometry::Size sizeOfRotation(const PageGeometry& geometry, RotationClass rotation) {
    switch (rotation) {
    case RotationClass::Landscape: return geometry.landscape;
    case RotationClass::EnlargedLandscape: return geometry.enlargedLandscape;
    case RotationClass::EnlargedPortrait: return geometry.enlargedPortrait;
    default: return geometry.portrait;
    }
}

bool screenPresetOf(const PageGeometry& geometry, std::int32_t rotationType, Rect& preset) {
    const RotationClass rotation = rotationClassOf(rotationType);
    if (rotation == RotationClass::Unknown) return false;
    preset = geometry.screenPresets[static_cast<std::size_t>(rotation)];
    return true;
}

void currentPageSize(PageSize& size) {
    const RotationClass rotation = rotationClassOf(size.orientation);
    if (rotation == RotationClass::Unknown) NOTE_LOG(ERROR) << "iRotationType error, use ROTATION_0";
    const PageGeometry::Size pair = sizeOfRotation(currentGeometry(), rotation);
    size.width = pair.width;
    size.height = pair.height;
}

}  // namespace notecore
