// Pages and layers loaded into the editing context, mark pages checked and pictured, and the
// save decision, through the exports called in process so the context can be looked at.

#include "IwProcess/IwDataProcess/editing_page_load.h"
#include "IwProcess/iwcommon.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/trail_rect_text.h"
#include "editing_strokes.h"
#include "log_capture/log_capture.h"
#include "morvo_iw/context_registry.h"
#include "note_fixture/editing_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace notecore {
namespace {

using iw::test::EditingNotePlan;
using iw::test::lineStroke;
using iw::test::titleMarkingStroke;
using test::recordOf;

constexpr std::uint32_t kInk = 0xFF010101;

// Pixels of the page size with a 10 x 10 black square at (10, 10), which no stroke draws.
std::string inkedSquare(int width, int height) {
    std::string pixels(std::size_t(width) * std::size_t(height), char(0xFF));
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0;
    return pixels;
}

std::uint8_t pixelAt(const CIMAGE* image, int x, int y) {
    return image->p[std::size_t(y) * std::size_t(image->lineBytes) + std::size_t(x)];
}

class EditingLoad : public testing::Test {
protected:
    void SetUp() override { initAt(3); }
    void TearDown() override {
        freeCommon(handle);
        resetGeometry();
    }
    void initAt(int machineType) {
        freeCommon(handle);
        handle = createInkWardenNote();
        ASSERT_TRUE(initNoteProcess(machineType, handle));
        common = lookUpContext(handle, "test");
    }
    // One page of the model and orientation: a stroke at the bottom, a title stroke and its
    // record, and the inked square stored as MAINLAYER.
    void writePage(const std::string& model, int orientation, iw::test::RectValues title = {100, 200, 300, 40}) {
        const auto [width, height] = iw::test::editingPageSize(model, orientation);
        EditingNotePlan plan;
        plan.pages.resize(1);
        auto& page = plan.pages[0];
        page.model = model;
        page.orientation = orientation;
        page.mainLayer = inkedSquare(width, height);
        page.titles = {title};
        auto marking = titleMarkingStroke(title, 2, {1});
        marking.pageWidth = width;
        marking.pageHeight = height;
        page.strokes = {recordOf(lineStroke({{200, height - 100}, {600, height - 100}}, 1, width, height)),
                        recordOf(marking)};
        iw::test::buildEditingNote(plan).file.writeFile(path);
    }
    Rect titleRect() const { return trailRectFromText(common->trails.at(1)); }

    iw::test::TempFolder folder;
    std::string path = folder.file("a.note");
    std::int64_t handle = 0;
    std::shared_ptr<IwCommon> common;
};

TEST_F(EditingLoad, ALargePageIsRedrawnForASmallLibrary) {
    initAt(2);
    writePage("HERON", 1000, {400, 800, 960, 128});
    ASSERT_TRUE(loadCurrentLayers(path.c_str(), 1, "MAINLAYER", handle));
    ASSERT_NE(common->mainLayerImage, nullptr);
    EXPECT_EQ(common->mainLayerImage->width, 1404);
    EXPECT_EQ(pixelAt(common->mainLayerImage, 12, 12), 255) << "the stored bitmap is not decoded";
    EXPECT_EQ(titleRect(), (Rect{293, 585, 702, 94}));
    EXPECT_EQ(common->layerSaveFlags[0], 1);
}

TEST_F(EditingLoad, TrimmingAndRotationsFitThePage) {
    writePage("KESTREL", 1000);
    // A screen rectangle equal to the preset is no trimming: the stored bitmap is decoded.
    common->setScreenRect(1000);
    ASSERT_EQ(loadNotePage(*common, path, 1, "MAINLAYER", 1000, true), 0);
    EXPECT_EQ(pixelAt(common->mainLayerImage, 12, 12), 0);
    EXPECT_EQ(titleRect(), (Rect{100, 200, 300, 40}));

    struct Row {
        int trimWidth;
        Rect title;
    };
    for (const Row& row : {Row{702, {200, 400, 600, 80}}, Row{1000, {100, 200, 300, 40}}}) {
        SCOPED_TRACE(row.trimWidth);
        common->screenRect = {0, 0, row.trimWidth, 936};
        ASSERT_EQ(loadNotePage(*common, path, 1, "MAINLAYER", 1000, true), 0);
        EXPECT_EQ(titleRect(), row.title);
        EXPECT_EQ(pixelAt(common->mainLayerImage, 12, 12), 255) << "redrawn";
    }
    EXPECT_EQ(loadNotePage(*common, path, 1, "MAINLAYER", 2000, false), 24);
    EXPECT_EQ(loadNotePage(*common, path, 1, "MAINLAYER", 1045, false), 24);

    writePage("KESTREL", 1090);
    ASSERT_EQ(loadNotePage(*common, path, 1, "MAINLAYER", 2000, false), 0);
    EXPECT_EQ(titleRect(), (Rect{100, 200, 300, 40})) << "2496 / 1872 is 1";
    EXPECT_EQ(pixelAt(common->mainLayerImage, 12, 12), 255);
}

TEST_F(EditingLoad, LayerListsSetTheirFlags) {
    writePage("KESTREL", 1000);
    ASSERT_TRUE(loadCurrentLayers(path.c_str(), 1, "MAINLAYER,BGLAYER", handle));
    EXPECT_EQ(common->layerSaveFlags[0], 1);
    EXPECT_EQ(common->layerSaveFlags[4], 1);
    EXPECT_EQ(common->bgLayerImage, nullptr);
    EXPECT_EQ(pixelAt(common->mainLayerImage, 12, 12), 0);

    initAt(3);
    ASSERT_TRUE(loadCurrentLayers(path.c_str(), 1, "BGLAYER", handle));
    EXPECT_EQ(common->layerSaveFlags[0], 0);
    EXPECT_EQ(common->layerSaveFlags[4], 1);
    EXPECT_EQ(common->mainLayerImage, nullptr) << "nothing decoded";
    EXPECT_FALSE(loadCurrentLayers(folder.file("missing.note").c_str(), 1, "MAINLAYER", handle));
    EXPECT_FALSE(loadCurrentLayers(path.c_str(), 1, "", handle));
}

TEST_F(EditingLoad, OneLayerComesThroughTheLayerPalette) {
    writePage("KESTREL", 1000);
    for (const auto load : {loadNoteDataByLayer, loadBuffDataByLayer}) {
        common->trails.clear();
        CNoteImage image = load(path.c_str(), 1, "MAINLAYER", handle);
        ASSERT_EQ(image.status, 1);
        ASSERT_EQ(image.width, 1404);
        ASSERT_EQ(image.height, 1872);
        EXPECT_EQ(image.pixel[12 * 1404 + 12], kInk);
        EXPECT_EQ(image.pixel[500 * 1404 + 500], 0u);
        EXPECT_TRUE(common->trails.empty()) << "the context's strokes stay";
        freeCNoteImage(image);
        image = load(path.c_str(), 1, "BGLAYER", handle);
        EXPECT_EQ(image.status, 0);
        EXPECT_EQ(image.pixel, nullptr);
    }
}

TEST(MarkData, PagesWithoutLiveInkAreEmpty) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("a.mark");
    const auto ordinary = lineStroke({{10, 10}, {100, 100}}, 1);
    struct Row {
        std::string name;
        std::vector<std::string> strokes;
        bool empty;
    };
    auto eraser = ordinary;
    eraser.penColor = 255;
    auto erased = ordinary;
    erased.statusValues[0] = -1;
    auto noPath = ordinary;
    noPath.points.clear();
    noPath.pressures.clear();
    noPath.angles.clear();
    noPath.drawBits.clear();
    const std::vector<Row> rows = {{"eraser lines only", {recordOf(eraser), recordOf(eraser)}, true},
                                   {"one erased stroke", {recordOf(erased)}, true},
                                   {"one pen stroke", {recordOf(ordinary)}, false},
                                   {"a stroke without points", {recordOf(noPath)}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditingNotePlan plan;
        plan.pages.resize(1);
        plan.pages[0].strokes = row.strokes;
        iw::test::buildEditingNote(plan).file.writeFile(path);
        EXPECT_EQ(checkMarkPageEmpty(path.c_str(), 1), row.empty);
        EXPECT_TRUE(checkMarkPageEmpty(path.c_str(), 9));
    }
    EXPECT_TRUE(checkMarkPageEmpty(folder.file("missing.mark").c_str(), 1));
    EXPECT_FALSE(checkMarkPageEmpty("", 1));
}

TEST(MarkData, MarkPagesAsPictures) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("a.mark");
    EditingNotePlan plan;
    plan.pages.resize(2);
    plan.pages[0].model = "HERON";
    plan.pages[0].orientation = 1090;
    plan.pages[0].mainLayer = inkedSquare(2560, 1920);
    plan.pages[0].strokes = {recordOf(lineStroke({{10, 10}, {100, 100}}, 1, 2560, 1920))};
    iw::test::buildEditingNote(plan).file.writeFile(path);

    const std::int64_t handle = createInkWardenNote();
    ASSERT_TRUE(markInitProcess(3, handle));
    CNoteImage coloured = loadMarkDataWithColor(path.c_str(), 1, 0, 0);
    ASSERT_EQ(coloured.status, 1);
    EXPECT_EQ(coloured.width, 2560);
    EXPECT_EQ(coloured.height, 1920);
    EXPECT_EQ(coloured.pixel[12 * 2560 + 12], 0xFF0000FFu) << "blue ink after the red-blue exchange";
    freeCNoteImage(coloured);
    EXPECT_EQ(loadMarkDataWithColor(path.c_str(), 2, 0, 0).status, 0) << "an empty page";

    CNoteImage layer = loadMarkData(path.c_str(), 1, false, handle);
    EXPECT_EQ(layer.status, 0) << "a landscape page does not suit the portrait view";
    plan.pages[0] = {};
    plan.pages[0].mainLayer = inkedSquare(1404, 1872);
    plan.pages[0].strokes = {recordOf(lineStroke({{10, 10}, {100, 100}}, 1))};
    iw::test::buildEditingNote(plan).file.writeFile(path);
    layer = loadMarkData(path.c_str(), 1, false, handle);
    ASSERT_EQ(layer.status, 1);
    EXPECT_EQ(layer.width, 1404);
    EXPECT_EQ(layer.height, 1872);
    EXPECT_EQ(layer.pixel[12 * 1404 + 12], kInk);
    freeCNoteImage(layer);
    freeCommon(handle);
    resetGeometry();
}

TEST_F(EditingLoad, TheSaveDecision) {
    writePage("KESTREL", 1000);  // two stored strokes
    struct Row {
        std::string name;
        std::size_t strokes;
        bool saveFlag;
        int eraseCount;
        int caseFlag;
        bool erasedStroke;
        bool needed;
    };
    const std::vector<Row> rows = {
        {"counts differ, a save flag", 3, true, 0, 0, false, true},
        {"counts differ, no save flag", 3, false, 0, 0, false, false},
        {"records erased", 2, false, 1, 0, false, true},
        {"nothing changed, case 0", 2, true, 0, 0, true, false},
        {"case 1 with an erased stroke", 2, false, 0, 1, true, true},
        {"case 1 without one", 2, false, 0, 1, false, false},
        {"case 2", 2, false, 0, 2, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        common->trails.assign(row.strokes, TrailContainer{});
        if (row.erasedStroke) common->trails.front().m_trailStatus = -1;
        common->layerSaveFlags = {};
        common->layerSaveFlags[1] = row.saveFlag ? 1 : 0;
        common->eraseCount = row.eraseCount;
        EXPECT_EQ(isNeedSaveFile(path.c_str(), 1, row.caseFlag, handle), row.needed);
    }
    EXPECT_FALSE(isNeedSaveFile(folder.file("missing.note").c_str(), 1, 1, handle));
}

}  // namespace
}  // namespace notecore
