#include "IwProcess/iwgenericsfunction/page_sizes.h"

#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "log/note_log.h"

namespace notecore {
namespace {

struct Size {
    std::int32_t width;
    std::int32_t height;
};

// The size of a class; Unknown is the portrait size.
Size sizeOfClass(RotationClass rotation, const ModelPage& page) {
    switch (rotation) {
    case RotationClass::Landscape: return {page.height, page.width};
    case RotationClass::EnlargedLandscape: return {page.enlarged, page.height};
    case RotationClass::EnlargedPortrait: return {page.height, page.enlarged};
    default: return {page.width, page.height};
    }
}

void assign(PageSize& size, Size value) {
    size.width = value.width;
    size.height = value.height;
}

}  // namespace

RotationClass rotationClassOf(std::int32_t code) {
    switch (code) {
    case kRotation0: case kRotation180: return RotationClass::Portrait;
    case kRotation90: case kRotation270: return RotationClass::Landscape;
    case kEnlargedRotation0: case kEnlargedRotation180: return RotationClass::EnlargedLandscape;
    case kEnlargedRotation90: case kEnlargedRotation270: return RotationClass::EnlargedPortrait;
    default: return RotationClass::Unknown;
    }
}

ModelPage modelPageOf(const std::string& modelCode) { return modelCode == kLargePageModel ? kLargePage : kSmallPage; }

void getCimagesize(PageSize& size, const std::string& modelCode) {
    NOTE_LOG(INFO) << "getCimagesize orientation:" << size.orientation << ", machinetype:" << modelCode;
    const RotationClass rotation = rotationClassOf(size.orientation);
    if (rotation == RotationClass::Unknown) {
        NOTE_LOG(ERROR) << "iRotationType error, use ROTATION_0, orientation:" << size.orientation;
    }
    assign(size, sizeOfClass(rotation, modelPageOf(modelCode)));
    NOTE_LOG(INFO) << "getCimagesize width:" << size.width << " height:" << size.height;
}

PageSize makePageSize(std::int32_t orientation, const std::string& modelCode) {
    PageSize size;
    size.orientation = orientation;
    getCimagesize(size, modelCode);
    return size;
}

void setPageSizeByOrientation(PageSize& size, std::int32_t orientation, const std::string& modelCode) {
    size.orientation = orientation;
    const RotationClass rotation = rotationClassOf(orientation);
    if (rotation == RotationClass::Unknown) NOTE_LOG(ERROR) << "iRotationType error, use ROTATION_0";
    assign(size, sizeOfClass(rotation, modelPageOf(modelCode)));
    NOTE_LOG(INFO) << "setPageSizeByOrientation width:" << size.width << " height:" << size.height;
}

void basePageSize(PageSize& size, const std::string& modelCode) {
    const ModelPage page = modelPageOf(modelCode);
    switch (rotationClassOf(size.orientation)) {
    case RotationClass::Portrait:
    case RotationClass::EnlargedPortrait: assign(size, {page.width, page.height}); break;
    case RotationClass::Landscape:
    case RotationClass::EnlargedLandscape: assign(size, {page.height, page.width}); break;
    case RotationClass::Unknown:
        NOTE_LOG(ERROR) << "iRotationType error, use ROTATION_0";
        assign(size, {page.width, page.height});
        break;
    }
}

}  // namespace notecore
