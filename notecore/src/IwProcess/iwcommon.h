#pragma once
// The processing context of one open page: its layer and work images, its strokes, the screen
// rotation and rectangle, the caller's switches, the progress of a running file upgrade and
// the digitizer range. The C interface creates and frees it; one thread uses it at a time.
// The page geometry it relies on is process-wide (iwgenericsfunction/page_geometry.h).
//
// Layer names: "MAINLAYER", "LAYER1", "LAYER2", "LAYER3", "BGLAYER", "LASSOLAYER", compared
// exactly. Layer images are 8-bit, one channel, 255 blank.

#include "IwProcess/iwgenericsfunction/rect.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"
#include "notecore/notecore.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace notecore {

inline constexpr std::int32_t kDefaultEmrMaxX = 20967;
inline constexpr std::int32_t kDefaultEmrMaxY = 15725;

// A heap buffer from malloc, released with free.
struct CFree {
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};
using CBuffer = std::unique_ptr<unsigned char, CFree>;
using BufferList = std::list<CBuffer>;

class IwCommon {
public:
    IwCommon();
    ~IwCommon();
    IwCommon(const IwCommon&) = delete;
    IwCommon& operator=(const IwCommon&) = delete;

    // The save flag of MAINLAYER, LAYER1, LAYER2, LAYER3 or BGLAYER; false for other names.
    bool layerSaveFlag(const std::string& layerName) const;
    // " M:" " F:" " S:" " T:" " B:" and the five flags in one line.
    void logLayerFlags() const;

    // Makes the named layer's image the page size of rotationType for the current machine
    // type: created blank when missing, recreated when forced or of another size.
    void createLayerImage(const std::string& layerName, std::int32_t rotationType, bool force);
    // createLayerImage at the context's rotation without forcing, then the image (null for an
    // unknown name or a failed creation).
    CIMAGE* layerImageByName(const std::string& layerName);
    // Recreates the named layer's image blank when it exists at another size than
    // rotationType's; a missing image stays missing.
    void resizeLayerImage(const std::string& layerName, std::int32_t rotationType);
    void clearLayerImage(const std::string& layerName);
    // Blanks every existing layer image and drops the strokes.
    void resetLayers();
    // Releases the eight image slots.
    void destroyLayerImages();
    void clearTrails();
    void popFirstBuffer1();
    void popFirstBuffer2();
    void clearBuffers1();
    void clearBuffers2();

    // screenRect := the preset of the rotation's class; a code outside the eight changes
    // nothing.
    void setScreenRect(std::int32_t rotationType);
    // Whether rect is empty or covers the whole preset of the rotation's class.
    bool isRectInScreen(std::int32_t rotationType, const Rect& rect) const;

    // Applies one replayed stroke of the page in the note at path to the context: numbers and
    // appends it by its kind, and for erasers drops the title and link records they touch
    // (IwDataProcess/trail_dispatch.cpp). False only when a clear screen's records could not be
    // dropped.
    bool processTrail(TrailContainer trail, const std::string& layerName, const std::string& path, std::int32_t page);

    // Image slots (null or owned).
    CIMAGE* mainLayerImage = nullptr;
    CIMAGE* layer1Image = nullptr;
    CIMAGE* layer2Image = nullptr;
    CIMAGE* layer3Image = nullptr;
    CIMAGE* bgLayerImage = nullptr;
    CIMAGE* portraitWorkImage = nullptr;   // W x H, made by the initialisation
    CIMAGE* landscapeWorkImage = nullptr;  // H x W, made by the initialisation
    CIMAGE* lassoLayerImage = nullptr;
    // Layers changed since the last save, by layer number (MAINLAYER 0 ... BGLAYER 4).
    std::array<std::uint8_t, 5> layerSaveFlags{};
    std::uint8_t realtimeRecogn = 0;
    // A stop request for the running file upgrade: set by stopFileUpdate on any thread, read
    // by the upgrade on its own (IwFileProcess/iwdatafile/upgrade_stop.h).
    std::atomic<std::uint8_t> stopUpdate{0};
    TrailList trails;             // the strokes of the page in work
    // Work space of the page-editing operations; the context only holds and releases them.
    TrailList secondTrails;
    std::string workText1;
    TrailContainer scratchTrail;
    TrailList workTrails1, workTrails2;
    std::string workText2;
    TrailContainer scratchTrail2;
    TrailList workTrails3, workTrails4;
    std::string workText3;
    TrailContainer scratchTrail3;
    TrailList workTrails5;
    std::string updatePath;  // the file of the running upgrade
    Rect screenRect;
    Rect pageRect;
    BufferList bufferList1;
    BufferList bufferList2;
    std::int32_t eraseCount = 0;
    std::int32_t processPage = 1;
    std::int32_t rotationType = 1000;
    std::int32_t pageOrientation = 1000;
    std::int32_t screenOrientation = 1000;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::uint8_t dirtyFlag = 0;
    std::int32_t dirtyPages = 0;
    std::int32_t emrMaxX = kDefaultEmrMaxX;
    std::int32_t emrMaxY = kDefaultEmrMaxY;
    std::int32_t drawVersion = 1;

private:
    CIMAGE** slotOf(const std::string& layerName);
};

// 20967 and 15725, logged.
void setDefaultEmrRange(std::int32_t& emrMaxX, std::int32_t& emrMaxY);

// Set the process-wide geometry for the machine type, the context's screen and page rectangle
// to (0, 0, W, H), and create the missing work images (marks: the MAINLAYER image too). Images
// that exist stay as they are. False at the first image that cannot be created.
bool initNoteProcessImages(IwCommon& common, std::int32_t machineType);
bool initMarkProcessImages(IwCommon& common, std::int32_t machineType);

// Sets the save flag of MAINLAYER, LAYER1, LAYER2, LAYER3 or BGLAYER; any other name logs
// "Unknown LAYERNAME".
void setLayerSaveFlagByName(IwCommon& common, const std::string& layerName);

// Whether one item of the comma-separated list (or of the names) is exactly "BGLAYER".
bool layerListHasBackground(const std::string& layerList);
bool layerNamesHaveBackground(const std::vector<std::string>& layerNames);

}  // namespace notecore
