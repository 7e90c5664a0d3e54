// The page image exports through libnotecore.so as the note viewer calls them: the layers of
// the main-road page one by one, the page flattened for the current device, redrawn from the
// strokes for the large page, and the lists and records of failures, freed by the library's
// own free exports.

#include "loaded_library.h"
#include "log_capture/log_capture.h"
#include "note_fixture/main_road_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using iw::test::LogCapture;
using iw::test::MainRoadNote;
using iw::test::Probe;
using iw::test::TempFolder;
using testing::Contains;
using Rgba = std::array<std::uint8_t, 4>;

// The bytes stand in the order rgbaAt returns them, so an expected grey compares directly with a
// pixel read from an image.
constexpr Rgba grey(std::uint8_t value, std::uint8_t alpha) { return {value, value, value, alpha}; }
// Comparing with this asks for zero colour bytes as well as zero alpha, so a transparent pixel
// with leftover colour would fail.
constexpr Rgba kClear{0, 0, 0, 0};

// The pixel's bytes in memory: red, green, blue, alpha.
Rgba rgbaAt(const CNoteImage& image, int x, int y) {
    // Rows follow each other without padding, four bytes a pixel. Pixel (75, 60) of an image 702
    // wide starts at byte 4 * (60 * 702 + 75) = 168780. The cast makes the product a size_t.
    // Nothing is checked here, so the caller must first know that the pixels exist and that x and
    // y lie inside the image.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.pixel) + 4 * (std::size_t(y) * image.width + x);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}
Rgba rgbaAt(const CNoteImage& image, const Probe& probe) { return rgbaAt(image, probe.x, probe.y); }

// Only opaque, dark pixels count, judged by the red byte alone. The greys 157 and 201 of the other
// layers stay out, and so does half-transparent black.
bool isInk(const Rgba& pixel) { return pixel[3] == 255 && pixel[0] < 100; }

// Fixture that looks up the four page exports by name when it is constructed and writes a new note
// file whenever a test asks for one. Tests call initialiseFor first, then load with preLoad or
// loadFlat, and hand each result to the matching free export.
class PageImageExports : public notecore::test::LoadedLibrary {
protected:
    // The machine type is the library's, set by the last initialisation of any context.
    void initialiseFor(std::int32_t machineType) {
        // The context exists only to carry the machine type into the library and is freed at once.
        // The page exports used below take no handle, so what they see is the type this call left
        // behind.
        const std::int64_t handle = resolve<decltype(createInkWardenNote)>("createInkWardenNote")();
        ASSERT_TRUE(resolve<decltype(initNoteProcess)>("initNoteProcess")(machineType, handle));
        resolve<decltype(freeCommon)>("freeCommon")(handle);
    }
    std::string note(const MainRoadNote& options = {}) {
        // The counter goes up before it is used, giving page1.note, page2.note and so on. A test
        // can hold several notes at once without one overwriting another.
        const std::string path = folder_.file("page" + std::to_string(++notes_) + ".note");
        iw::test::writeMainRoadNote(path, options);
        return path;
    }

    // The type comes from the declaration in the header and the address from the loaded library,
    // so a changed signature shows up when the tests are compiled.
    decltype(preLoadNotePage)* const preLoad = resolve<decltype(preLoadNotePage)>("preLoadNotePage");
    decltype(loadNoteRLEData)* const loadFlat = resolve<decltype(loadNoteRLEData)>("loadNoteRLEData");
    decltype(freeCNoteImageList)* const freeList = resolve<decltype(freeCNoteImageList)>("freeCNoteImageList");
    decltype(freeCNoteImage)* const freeImage = resolve<decltype(freeCNoteImage)>("freeCNoteImage");

private:
    TempFolder folder_;
    int notes_ = 0;
};

TEST_F(PageImageExports, LayersComeOneByOneInListOrderThenTheBackground) {
    initialiseFor(3);
    // The string returned by note() lives until the end of the full expression, so its c_str()
    // stays valid during the call.
    const CNoteImageList list = preLoad(note().c_str(), 1, 1.0f, 0);
    // This has to be an ASSERT, because the lines after it index items 0 to 2.
    ASSERT_EQ(list.count, 3);
    for (int index = 0; index < list.count; ++index) {
        const CNoteImage& item = list.items[index];
        EXPECT_EQ(item.width, iw::test::kMainRoadWidth);
        EXPECT_EQ(item.height, iw::test::kMainRoadHeight);
        EXPECT_EQ(item.status, 0);
        EXPECT_EQ(item.trailPixel, nullptr);
        EXPECT_EQ(item.bytes, nullptr);
    }
    // These references point into the list and must not be used after freeList.
    const CNoteImage &main = list.items[0], &layer1 = list.items[1], &background = list.items[2];
    // Each probe shows that the layers are kept apart. At kP3 the main layer is clear although
    // layer1 has ink there, and the half-transparent pixel at kP2 keeps its alpha of 127 instead
    // of being blended with the background.
    EXPECT_EQ(rgbaAt(main, iw::test::kP1), grey(1, 255));
    EXPECT_EQ(rgbaAt(main, iw::test::kP2), grey(0, 127));
    EXPECT_EQ(rgbaAt(main, iw::test::kP3), kClear);
    EXPECT_EQ(rgbaAt(main, iw::test::kP4), kClear);
    EXPECT_EQ(rgbaAt(layer1, iw::test::kP3), grey(157, 255));
    EXPECT_EQ(rgbaAt(layer1, iw::test::kP1), kClear);
    EXPECT_EQ(rgbaAt(background, iw::test::kP4), grey(201, 255));
    EXPECT_EQ(rgbaAt(background, iw::test::kP5), grey(255, 255));
    freeList(list);
}

TEST_F(PageImageExports, RatioListOrderAndRefusedPages) {
    initialiseFor(3);
    const CNoteImageList half = preLoad(note().c_str(), 1, 0.5f, 0);
    ASSERT_EQ(half.count, 3);
    for (int index = 0; index < half.count; ++index) {
        // Half of a 1404 x 1872 page. The probe at (75, 60) below corresponds to (150, 120) at
        // full size.
        EXPECT_EQ(half.items[index].width, 702);
        EXPECT_EQ(half.items[index].height, 936);
    }
    EXPECT_EQ(rgbaAt(half.items[0], 75, 60), grey(1, 255));
    freeList(half);

    // The sequence names the background first, yet it still comes last in the list. The other two
    // keep their order from the sequence.
    const CNoteImageList backgroundFirst = preLoad(note({.layerSeq = "BGLAYER,MAINLAYER,LAYER1"}).c_str(), 1, 1.0f, 0);
    ASSERT_EQ(backgroundFirst.count, 3);
    EXPECT_EQ(rgbaAt(backgroundFirst.items[0], iw::test::kP1), grey(1, 255));
    EXPECT_EQ(rgbaAt(backgroundFirst.items[1], iw::test::kP3), grey(157, 255));
    EXPECT_EQ(rgbaAt(backgroundFirst.items[2], iw::test::kP4), grey(201, 255));
    freeList(backgroundFirst);

    const std::string page = note();
    const std::string noLayers = note({.layerSeq = "nolayer"});
    // Each row gives one reason for refusal and the error it must log. The paths are held as
    // std::string so that the pointers passed in the loop stay valid.
    const struct {
        const char* name;
        std::string path;
        int pageNumber;
        float ratio;
        const char* line;
    } refused[] = {
        {"no layers", noLayers, 1, 1.0f, "no layers open"},
        {"page beyond the last", page, 4, 1.0f, "fetchPageFeature error"},
        {"ratio that leaves no pixel", page, 1, 0.0f, "ratio error"},
        {"ratio beyond any size", page, 1, 1e30f, "ratio error"},
        {"empty path", "", 1, 1.0f, "para is empty."},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // A new capture for each row keeps a message from an earlier row from satisfying this one,
        // which matters because two rows expect the same text.
        LogCapture log;
        const CNoteImageList list = preLoad(row.path.c_str(), row.pageNumber, row.ratio, 0);
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(list.items, nullptr);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(row.line));
        // A refused list has no items, and the free export must accept it all the same.
        freeList(list);
    }
}

TEST_F(PageImageExports, ForTheDeviceTheLayersOfAnotherPageWidthAreRedrawn) {
    initialiseFor(5);
    const CNoteImageList list = preLoad(note().c_str(), 1, 1.0f, 1000);
    ASSERT_EQ(list.count, 3);
    // With machine type 5 a ratio of 1.0 gives the size 1920 x 2560, not the size the page is
    // stored at.
    EXPECT_EQ(list.items[0].width, 1920);
    EXPECT_EQ(list.items[0].height, 2560);
    freeList(list);
}

TEST_F(PageImageExports, TheFlatPageStacksTheLayersOverTheBackground) {
    initialiseFor(3);
    // Each row reads one pixel of the flattened page. The layer named earlier lies on top: kP6 has
    // ink in both layers and gives 1 with MAINLAYER first, but 157 with LAYER1 first.
    const struct {
        const char* layers;
        Probe probe;
        Rgba expected;
    } rows[] = {
        {"MAINLAYER,LAYER1,BGLAYER", iw::test::kP1, grey(1, 255)},
        {"MAINLAYER,LAYER1,BGLAYER", iw::test::kP2, grey(101, 255)},  // 0 x 127/255 + 201 x 128/255
        {"MAINLAYER,LAYER1,BGLAYER", iw::test::kP3, grey(157, 255)},
        {"MAINLAYER,LAYER1,BGLAYER", iw::test::kP4, grey(201, 255)},
        {"MAINLAYER,LAYER1,BGLAYER", iw::test::kP5, grey(255, 255)},
        {"MAINLAYER,LAYER1,BGLAYER", iw::test::kP6, grey(1, 255)},
        {"LAYER1,MAINLAYER,BGLAYER", iw::test::kP6, grey(157, 255)},
    };
    const std::string mainFirst = note();
    const std::string layer1First = note({.layerSeq = "LAYER1,MAINLAYER,BGLAYER"});
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.layers) + " " + row.probe.name);
        // Two notes serve all the rows, picked by how the sequence begins. A row with a third
        // sequence would need a note of its own.
        const std::string& path = std::string(row.layers).starts_with("MAIN") ? mainFirst : layer1First;
        const CNoteImage image = loadFlat(path.c_str(), 1, 1.0f, 1000);
        ASSERT_NE(image.pixel, nullptr);
        EXPECT_EQ(image.width, iw::test::kMainRoadWidth);
        EXPECT_EQ(image.height, iw::test::kMainRoadHeight);
        // The status is -1 for a page that loaded as well as for the refused one below, so success
        // has to be read from the pixel pointer.
        EXPECT_EQ(image.status, -1);
        EXPECT_EQ(rgbaAt(image, row.probe), row.expected);
        freeImage(image);
    }

    LogCapture log;
    const CNoteImage refused = loadFlat("", 1, 1.0f, 1000);
    EXPECT_EQ(refused.pixel, nullptr);
    EXPECT_EQ(refused.width, 0);
    EXPECT_EQ(refused.height, 0);
    EXPECT_EQ(refused.status, -1);
    // Here the refusal is logged as information, whereas preLoad logs its refusals as errors.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("loadNoteRLEData para is empty."));
    freeImage(refused);
}

TEST_F(PageImageExports, TheFlatPageForTheLargeDeviceIsRedrawnFromTheStrokes) {
    initialiseFor(5);
    const CNoteImage image = loadFlat(note().c_str(), 1, 1.0f, 1000);
    ASSERT_NE(image.pixel, nullptr);
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 2560);
    // For a page 1404 wide sx is about 1.3675. The margin of 3 pixels leaves room for the pen's
    // width around the stroke's points.
    const double sx = 1920.0 / iw::test::kMainRoadWidth, sy = 2560.0 / iw::test::kMainRoadHeight, pen = 3;
    // Scales the block's corners to the large page and widens the box by the margin on all sides,
    // edges included. With x0 = 100 and a page 1404 wide, the left edge is 136.75 - 3 = 133.75, so
    // column 134 is the first inside.
    const auto inScaled = [&](const iw::test::PixelBlock& block, int x, int y, double margin) {
        return x >= block.x0 * sx - margin && x <= block.x1 * sx + margin && y >= block.y0 * sy - margin &&
               y <= block.y1 * sy + margin;
    };
    // Each ink pixel is counted in exactly one of the first two. The third is independent of them
    // and has no margin, since it looks for ink where the stored block would appear if it were
    // scaled up.
    int strokeInk = 0, otherInk = 0, storedBlockInk = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (!isInk(rgbaAt(image, x, y))) continue;
            (inScaled(iw::test::kMainRoadStroke, x, y, pen) ? strokeInk : otherInk)++;
            if (inScaled(iw::test::kMainRoadInkBlock, x, y, 0)) ++storedBlockInk;
        }
    // A lower bound is enough, because the exact number of dark pixels depends on how the stroke
    // is rasterised.
    EXPECT_GT(strokeInk, 100) << "the stroke's ink within the box its points map to";
    EXPECT_EQ(otherInk, 0);
    EXPECT_EQ(storedBlockInk, 0) << "the stored MAINLAYER block is not drawn";
    freeImage(image);
}

TEST_F(PageImageExports, OlderFilesReadTheirLayersWithTheOlderCodeTable) {
    initialiseFor(3);
    // With this version and mainInk 0x30, the main layer must read as grey 157 at kP1, where the
    // default note gives 1.
    const CNoteImageList list = preLoad(note({.version = "IW_FILE_VER_20230014", .mainInk = 0x30}).c_str(), 1, 1.0f, 0);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(rgbaAt(list.items[0], iw::test::kP1), grey(157, 255));
    freeList(list);
}

}  // namespace
