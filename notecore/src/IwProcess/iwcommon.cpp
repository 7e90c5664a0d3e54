#include "IwProcess/iwcommon.h"

#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_ops.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log/debug_dump.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <algorithm>

namespace notecore {
namespace {

constexpr unsigned char kBlank = 255;
constexpr int kNoSaveFlag = -1;

struct LayerEntry {
    const char* name;
    const char* imageTag;
    CIMAGE* IwCommon::*slot;
    int saveFlag;
};

constexpr LayerEntry kLayers[] = {
    {"MAINLAYER", "MAINLAYERCIMAGE", &IwCommon::mainLayerImage, 0},
    {"LAYER1", "LAYER1CIMAGE", &IwCommon::layer1Image, 1},
    {"LAYER2", "LAYER2CIMAGE", &IwCommon::layer2Image, 2},
    {"LAYER3", "LAYER3CIMAGE", &IwCommon::layer3Image, 3},
    {"BGLAYER", "BGLAYERCIMAGE", &IwCommon::bgLayerImage, 4},
    {"LASSOLAYER", "LASSOCIMAGE", &IwCommon::lassoLayerImage, kNoSaveFlag},
};

const LayerEntry* layerEntry(const std::string& layerName) {
    for (const LayerEntry& entry : kLayers) {
        if (layerName == entry.name) return &entry;
    }
    return nullptr;
}

CIMAGE* blankImage(std::int32_t width, std::int32_t height) {
    return morvoCreateImage(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), 1, kBlank);
}

bool hasSize(const CIMAGE* image, const PageSize& size) { return image->width == size.width && image->height == size.height; }

// The page size of the rotation for the current machine type.
PageSize layerSizeFor(std::int32_t rotationType) {
    return makePageSize(rotationType, machineTypeName(currentGeometry().machineType));
}

void clearBufferList(BufferList& list) { list.clear(); }

void popFirst(BufferList& list) {
    if (!list.empty()) list.pop_front();
}

// Steps 1 to 3 of both initialisations: the geometry and the context's rectangles.
void initGeometry(IwCommon& common, std::int32_t machineType) {
    const PageGeometry geometry = setGeometryForMachineType(machineType);
    common.screenRect = {0, 0, geometry.portrait.width, geometry.portrait.height};
    common.pageRect = common.screenRect;
}

bool createMissing(CIMAGE*& slot, std::int32_t width, std::int32_t height, const char* failure) {
    if (slot) return true;
    slot = blankImage(width, height);
    if (!slot || !slot->p) {
        NOTE_LOG(ERROR) << failure;
        return false;
    }
    return true;
}

bool createWorkImages(IwCommon& common) {
    const PageGeometry geometry = currentGeometry();
    return createMissing(common.landscapeWorkImage, geometry.landscape.width, geometry.landscape.height,
                         "morvoCreateImage failed") &&
           createMissing(common.portraitWorkImage, geometry.portrait.width, geometry.portrait.height,
                         "morvoCreateImage failed");
}

}  // namespace

IwCommon::IwCommon() {
    NOTE_LOG(INFO) << "IwCommon begin";
    NOTE_LOG(INFO) << "IwCommon end";
}

IwCommon::~IwCommon() {
    NOTE_LOG(INFO) << "~IwCommon";
    clearBuffers1();
    clearBuffers2();
    destroyLayerImages();
    clearTrails();
}

CIMAGE** IwCommon::slotOf(const std::string& layerName) {
    const LayerEntry* entry = layerEntry(layerName);
    return entry ? &(this->*(entry->slot)) : nullptr;
}

bool IwCommon::layerSaveFlag(const std::string& layerName) const {
    const LayerEntry* entry = layerEntry(layerName);
    return entry && entry->saveFlag != kNoSaveFlag && layerSaveFlags[entry->saveFlag] != 0;
}

void IwCommon::logLayerFlags() const {
    NOTE_LOG(INFO) << " M:" << int(layerSaveFlags[0]) << " F:" << int(layerSaveFlags[1]) << " S:" << int(layerSaveFlags[2])
                   << " T:" << int(layerSaveFlags[3]) << " B:" << int(layerSaveFlags[4]);
}

void IwCommon::createLayerImage(const std::string& layerName, std::int32_t rotation, bool force) {
    CIMAGE** slot = slotOf(layerName);
    if (!slot) return;
    const PageSize size = layerSizeFor(rotation);
    if (*slot && !force && hasSize(*slot, size)) return;
    destroyImageAndNull(slot);
    *slot = blankImage(size.width, size.height);
    if (*slot && !(*slot)->p) destroyImageAndNull(slot);
}

CIMAGE* IwCommon::layerImageByName(const std::string& layerName) {
    const LayerEntry* entry = layerEntry(layerName);
    if (!entry) {
        DEBUGLOG(__FILE__, __LINE__, true, "unknow layername", layerName);
        return nullptr;
    }
    createLayerImage(layerName, rotationType, false);
    CIMAGE* image = this->*(entry->slot);
    if (image) {
        DEBUGLOG(__FILE__, __LINE__, true, entry->imageTag, std::to_string(image->width) + std::to_string(image->height));
    }
    return image;
}

void IwCommon::resizeLayerImage(const std::string& layerName, std::int32_t rotation) {
    CIMAGE** slot = slotOf(layerName);
    if (!slot || !*slot || hasSize(*slot, layerSizeFor(rotation))) return;
    createLayerImage(layerName, rotation, true);
}

void IwCommon::clearLayerImage(const std::string& layerName) {
    CIMAGE** slot = slotOf(layerName);
    if (slot && *slot && (*slot)->p) setCimageValue(*slot, kBlank);
}

void IwCommon::resetLayers() {
    for (const LayerEntry& entry : kLayers) clearLayerImage(entry.name);
    clearTrails();
}

void IwCommon::destroyLayerImages() {
    for (CIMAGE** slot : {&mainLayerImage, &layer1Image, &layer2Image, &layer3Image, &bgLayerImage, &portraitWorkImage,
                          &landscapeWorkImage, &lassoLayerImage}) {
        destroyImageAndNull(slot);
    }
}

void IwCommon::clearTrails() { TrailList().swap(trails); }

void IwCommon::popFirstBuffer1() { popFirst(bufferList1); }
void IwCommon::popFirstBuffer2() { popFirst(bufferList2); }
void IwCommon::clearBuffers1() { clearBufferList(bufferList1); }
void IwCommon::clearBuffers2() { clearBufferList(bufferList2); }

void IwCommon::setScreenRect(std::int32_t rotation) {
    Rect preset;
    if (screenPresetOf(currentGeometry(), rotation, preset)) screenRect = preset;
}

bool IwCommon::isRectInScreen(std::int32_t rotation, const Rect& rect) const {
    if (rect == Rect{}) return true;
    Rect preset;
    if (!screenPresetOf(currentGeometry(), rotation, preset)) {
        NOTE_LOG(ERROR) << "unknow ROTATION_TYPE";
        return false;
    }
    return rectIntersection(rect, preset) == preset;
}

void setDefaultEmrRange(std::int32_t& emrMaxX, std::int32_t& emrMaxY) {
    emrMaxX = kDefaultEmrMaxX;
    emrMaxY = kDefaultEmrMaxY;
    NOTE_LOG(INFO) << "use default EMR_MAX_X: " << emrMaxX << "   EMR_MAX_Y:" << emrMaxY;
}

bool initNoteProcessImages(IwCommon& common, std::int32_t machineType) {
    initGeometry(common, machineType);
    return createWorkImages(common);
}

bool initMarkProcessImages(IwCommon& common, std::int32_t machineType) {
    initGeometry(common, machineType);
    if (!common.mainLayerImage) {
        NOTE_LOG(INFO) << "MAINLAYERCIMAGE create";
        const PageGeometry::Size page = currentGeometry().portrait;
        if (!createMissing(common.mainLayerImage, page.width, page.height, "morvoCreateImage error")) return false;
    }
    return createWorkImages(common);
}

void setLayerSaveFlagByName(IwCommon& common, const std::string& layerName) {
    const LayerEntry* entry = layerEntry(layerName);
    if (!entry || entry->saveFlag == kNoSaveFlag) {
        NOTE_LOG(ERROR) << "Unknown LAYERNAME";
        return;
    }
    common.layerSaveFlags[entry->saveFlag] = 1;
}

bool layerNamesHaveBackground(const std::vector<std::string>& layerNames) {
    return std::find(layerNames.begin(), layerNames.end(), "BGLAYER") != layerNames.end();
}

bool layerListHasBackground(const std::string& layerList) { return layerNamesHaveBackground(splitString(layerList, ",")); }

}  // namespace notecore
