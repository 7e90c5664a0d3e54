// The processing context: initialisation for notes and marks, layer images through a screen
// rotation, save flags, the screen rectangle and release of everything it holds.

#include "IwProcess/iwcommon.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "geometry_printers.h"
#include "log_capture/log_capture.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::Contains;

// All six names have an image, but LASSOLAYER has no save flag, which is why there are only five
// flags.
constexpr const char* kAllLayers[] = {"MAINLAYER", "LAYER1", "LAYER2", "LAYER3", "BGLAYER", "LASSOLAYER"};

// The screen geometry is shared by the whole process and initialisation changes it, so it is reset
// on both sides of each test to keep the tests independent of their order.
class Context : public testing::Test {
protected:
    Context() { resetGeometry(); }
    ~Context() override { resetGeometry(); }
};

// getPixVal takes the row before the column. Reading the last pixel checks that the far corner is
// blank. A failed ASSERT leaves only this helper, not the calling test.
void expectSize(const CIMAGE* image, int width, int height) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    EXPECT_EQ(getPixVal(image, height - 1, width - 1), 255u);
}

TEST_F(Context, DefaultsAndDigitizerRange) {
    IwCommon common;
    EXPECT_EQ(common.rotationType, 1000);
    EXPECT_EQ(common.processPage, 1);
    EXPECT_EQ(common.drawVersion, 1);
    EXPECT_EQ(common.screenRect, Rect{});
    // A value other than the default is set first, so the check proves that the call overwrites
    // it.
    common.emrMaxX = 1;
    LogCapture log;
    setDefaultEmrRange(common.emrMaxX, common.emrMaxY);
    EXPECT_EQ(common.emrMaxX, 20967);
    EXPECT_EQ(common.emrMaxY, 15725);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("use default EMR_MAX_X: 20967   EMR_MAX_Y:15725"));
}

// The landscape work image has the portrait one's sides swapped. Note initialisation leaves the
// main layer null, while mark initialisation creates it at once.
TEST_F(Context, NoteAndMarkInitialisationByMachineType) {
    const struct {
        std::int32_t machineType;
        int width, height;
    } rows[] = {{3, 1404, 1872}, {5, 1920, 2560}};
    for (const auto& row : rows) {
        IwCommon note;
        ASSERT_TRUE(initNoteProcessImages(note, row.machineType));
        expectSize(note.portraitWorkImage, row.width, row.height);
        expectSize(note.landscapeWorkImage, row.height, row.width);
        EXPECT_EQ(note.mainLayerImage, nullptr);
        EXPECT_EQ(note.screenRect, (Rect{0, 0, row.width, row.height}));
        EXPECT_EQ(note.pageRect, note.screenRect);

        IwCommon mark;
        ASSERT_TRUE(initMarkProcessImages(mark, row.machineType));
        expectSize(mark.mainLayerImage, row.width, row.height);
        expectSize(mark.portraitWorkImage, row.width, row.height);
    }
    IwCommon kept;
    ASSERT_TRUE(initNoteProcessImages(kept, 3));
    const CIMAGE* work = kept.portraitWorkImage;
    // The second initialisation switches the shared geometry to machine type 5 but keeps the 1404
    // by 1872 image, so image size and current geometry may differ afterwards.
    ASSERT_TRUE(initNoteProcessImages(kept, 5));
    EXPECT_EQ(kept.portraitWorkImage, work) << "existing images stay, whatever their size";
    EXPECT_EQ(currentGeometry().machineType, 5);
}

TEST_F(Context, ScreenRotationResizesExistingLayersOnly) {
    IwCommon common;
    ASSERT_TRUE(initNoteProcessImages(common, 3));
    EXPECT_TRUE(common.isRectInScreen(1000, common.screenRect)) << "no trimming after initialisation";
    // Asking for a layer by name creates its image if it has none; the main layer was still null
    // after note initialisation. LAYER2 and LAYER3 are left out on purpose, so they stay null
    // through the resize below.
    for (const char* layer : {"MAINLAYER", "LAYER1", "BGLAYER", "LASSOLAYER"}) ASSERT_NE(common.layerImageByName(layer), nullptr);
    expectSize(common.layer1Image, 1404, 1872);
    // This black pixel reveals whether a resize keeps or discards the content.
    setPixVal(common.layer1Image, 0, 0, 0);

    common.rotationType = 2090;
    for (const char* layer : kAllLayers) common.resizeLayerImage(layer, 2090);
    common.setScreenRect(2090);
    for (CIMAGE* image : {common.mainLayerImage, common.layer1Image, common.bgLayerImage, common.lassoLayerImage}) {
        expectSize(image, 1872, 2496);
    }
    EXPECT_EQ(getPixVal(common.layer1Image, 0, 0), 255u) << "a resized layer is blank";
    EXPECT_EQ(common.layer2Image, nullptr);
    EXPECT_EQ(common.layer3Image, nullptr);
    EXPECT_EQ(common.screenRect, (Rect{0, 0, 1872, 2496}));

    const CIMAGE* same = common.mainLayerImage;
    // Rotation 2270 needs the same 1872 by 2496 size as 2090, so the image is kept and pointers to
    // it stay valid. A real change of size replaces the content.
    common.resizeLayerImage("MAINLAYER", 2270);
    EXPECT_EQ(common.mainLayerImage, same) << "already that size";
    common.createLayerImage("MAINLAYER", 2270, true);
    expectSize(common.mainLayerImage, 1872, 2496);
    // An unknown rotation leaves the previous rectangle in place.
    common.setScreenRect(1234);
    EXPECT_EQ(common.screenRect, (Rect{0, 0, 1872, 2496}));
}

// The answer is true when the rectangle covers the whole screen: 1404 by 1872 or more passes, a
// height of 1000 does not. An empty rectangle passes too, and an unknown rotation such as 1001
// fails even with the full screen.
TEST_F(Context, RectInScreenBeforeAndAfterInitialisation) {
    IwCommon common;
    EXPECT_TRUE(common.isRectInScreen(1000, {5, 5, 10, 10})) << "presets are empty before any initialisation";
    ASSERT_TRUE(initNoteProcessImages(common, 3));
    EXPECT_TRUE(common.isRectInScreen(1000, {0, 0, 1404, 1872}));
    EXPECT_TRUE(common.isRectInScreen(1180, {-5, -5, 2000, 2000}));
    EXPECT_FALSE(common.isRectInScreen(1000, {0, 0, 1404, 1000}));
    EXPECT_TRUE(common.isRectInScreen(1090, {}));
    LogCapture log;
    EXPECT_FALSE(common.isRectInScreen(1001, {0, 0, 1404, 1872}));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("unknow ROTATION_TYPE"));
}

TEST_F(Context, SaveFlagsByExactName) {
    IwCommon common;
    LogCapture log;
    // Names are matched by case, and these three set nothing.
    for (const char* ignored : {"LASSOLAYER", "mainlayer", ""}) setLayerSaveFlagByName(common, ignored);
    EXPECT_EQ(common.layerSaveFlags, (std::array<std::uint8_t, 5>{}));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("Unknown LAYERNAME"));
    setLayerSaveFlagByName(common, "LAYER2");
    setLayerSaveFlagByName(common, "BGLAYER");
    EXPECT_TRUE(common.layerSaveFlag("LAYER2"));
    EXPECT_TRUE(common.layerSaveFlag("BGLAYER"));
    EXPECT_FALSE(common.layerSaveFlag("MAINLAYER"));
    EXPECT_FALSE(common.layerSaveFlag("LASSOLAYER"));
    common.logLayerFlags();
    // LAYER2 shows as S and BGLAYER as B in this line.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(" M:0 F:0 S:1 T:0 B:1"));
    EXPECT_EQ(common.layerImageByName("LAYER9"), nullptr);
    EXPECT_TRUE(layerListHasBackground("MAINLAYER,BGLAYER"));
    // List entries are compared whole, so BGLAYER2 does not count as BGLAYER although it begins
    // with it.
    EXPECT_FALSE(layerListHasBackground("MAINLAYER,BGLAYER2,"));
    EXPECT_FALSE(layerNamesHaveBackground({"bglayer"}));
}

// The memory comes from malloc, so its owner has to release it with free and not with delete[].
CBuffer heapBuffer(std::size_t size) { return CBuffer(static_cast<unsigned char*>(std::malloc(size))); }

TEST_F(Context, EverythingHeldIsReleased) {
    // Run under LeakSanitizer: any image, stroke or buffer left behind fails the test program.
    auto common = std::make_unique<IwCommon>();
    ASSERT_TRUE(initMarkProcessImages(*common, 3));
    for (const char* layer : kAllLayers) ASSERT_NE(common->layerImageByName(layer), nullptr);
    TrailContainer stroke;
    stroke.m_points = {{1, 2}, {3, 4}};
    // A string of 100 characters is too long for the string object itself, so each stroke also
    // holds heap memory that a leak would show.
    stroke.m_kindBitmap = std::string(100, 'x');
    common->trails.assign(3, stroke);
    for (TrailList* list : {&common->secondTrails, &common->workTrails1, &common->workTrails5}) list->assign(2, stroke);
    common->scratchTrail = stroke;
    for (int index = 0; index < 3; ++index) {
        common->bufferList1.push_back(heapBuffer(64));
        common->bufferList2.push_back(heapBuffer(32));
    }
    common->popFirstBuffer1();
    EXPECT_EQ(common->bufferList1.size(), 2u);
    common->clearBuffers2();
    EXPECT_TRUE(common->bufferList2.empty());
    // One buffer goes back in, so the second list is not empty when the context is destroyed.
    common->bufferList2.push_back(heapBuffer(16));

    setPixVal(common->layer2Image, 1, 1, 0);
    // Resetting blanks the layers and empties the trails, so the trails are filled again to give
    // the destructor something to release.
    common->resetLayers();
    EXPECT_EQ(getPixVal(common->layer2Image, 1, 1), 255u);
    EXPECT_TRUE(common->trails.empty());
    common->trails.assign(2, stroke);

    const std::int32_t liveBefore = liveImageCount();
    common.reset();
    // Eight images go: the six layers and the two work images. Comparing with the count taken just
    // before keeps other live images out of the result.
    EXPECT_EQ(liveImageCount(), liveBefore - 8);
}

}  // namespace
}  // namespace notecore
