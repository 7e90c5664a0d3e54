// A temporary stroke file replayed into a note page through the export, and the save export.

#include "IwProcess/iwcommon.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "editing_strokes.h"
#include "log_capture/log_capture.h"
#include "morvo_iw/context_registry.h"
#include "note_fixture/editing_note.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "page_edit_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::int32Bytes;
using iw::test::lineStroke;
using iw::test::readFileBytes;
using test::recordOf;
using testing::Contains;

// Each rectangle is x, y, width, height: areaErase adds the third value to the first and the
// fourth to the second, so T1 covers x 100 to 400 and y 200 to 240. The key helpers are called in
// another order: y, x, height, width.
const iw::test::RectValues kT1{100, 200, 300, 40}, kT2{100, 400, 300, 40};
const iw::test::RectValues kL1{500, 1000, 200, 50}, kL2{500, 1200, 200, 50};

// Works on a copy, so the caller's stroke keeps its page and the result can go straight into a
// record.
iw::test::StrokeFields onPage(iw::test::StrokeFields stroke, int page) {
    stroke.pageNum = page;
    return stroke;
}

// An area-erase stroke around the rectangle.
iw::test::StrokeFields areaErase(const iw::test::RectValues& r, int number, int page) {
    // The corners lie 20 outside the rectangle on each side and the path is left open: kT1 gives
    // (80, 180), (420, 180), (420, 260), (80, 260).
    auto stroke = lineStroke({{r[0] - 20, r[1] - 20}, {r[0] + r[2] + 20, r[1] - 20}, {r[0] + r[2] + 20, r[1] + r[3] + 20},
                              {r[0] - 20, r[1] + r[3] + 20}},
                             number);
    stroke.penType = 3;
    return onPage(stroke, page);
}

// Each test gets its own folder, context and note, so a replay that rewrites the note cannot
// affect the next test. The tests call the exports with handle and look at the effects through
// common and the bytes on disk.
class StrokeReplay : public testing::Test {
protected:
    void SetUp() override {
        handle = createInkWardenNote();
        // A fatal failure here skips the test body, but TearDown still runs and frees the handle.
        ASSERT_TRUE(initNoteProcess(3, handle));
        common = lookUpContext(handle, "test");
        iw::test::EditingNotePlan plan;
        plan.pages.resize(2);
        auto& page = plan.pages[0];
        page.titles = {kT1, kT2};
        page.links = {kL1, kL2};
        // Strokes 1 to 4 mark the titles and links; stroke 5 is a plain line well below them.
        // Strokes that the tests add as new are therefore numbered from 6.
        page.strokes = {recordOf(iw::test::titleMarkingStroke(kT1, 1, {})),
                        recordOf(iw::test::titleMarkingStroke(kT2, 2, {})),
                        recordOf(iw::test::linkMarkingStroke(kL1, 3, {})),
                        recordOf(iw::test::linkMarkingStroke(kL2, 4, {})),
                        recordOf(lineStroke({{100, 1600}, {600, 1600}}, 5))};
        note = iw::test::buildEditingNote(plan);
        note.file.writeFile(path);
    }
    void TearDown() override {
        freeCommon(handle);
        resetGeometry();
    }
    void writeTemporary(const std::string& bytes) { iw::test::writeFileBytes(temporary, bytes); }

    // Must stay above the two paths: members are initialised in declaration order and both paths
    // call folder.file.
    iw::test::TempFolder folder;
    std::string path = folder.file("a.note");
    std::string temporary = folder.file("strokes.tmp");
    // Kept after it is written, because its titleBlocks and linkBlocks are later compared with the
    // footer values.
    iw::test::EditingNote note;
    std::int64_t handle = 0;
    // Shares ownership of the context object, so the pointer outlasts the freeCommon call in
    // TearDown.
    std::shared_ptr<IwCommon> common;
};

TEST_F(StrokeReplay, ErasersInTheTemporaryFileDropTheirRecords) {
    // Runs along y 1020 from x 450 to 800, straight through L1 (x 500 to 700, y 1000 to 1050) and
    // clear of L2, which starts at y 1200.
    auto eraser = onPage(lineStroke({{450, 1020}, {800, 1020}}, 7), 1);
    eraser.penColor = 255;
    writeTemporary(iw::test::temporaryStrokeFile({recordOf(areaErase(kT1, 6, 1)), recordOf(eraser),
                                                  recordOf(onPage(lineStroke({{100, 1700}, {600, 1700}}, 8), 1)),
                                                  recordOf(areaErase(kT2, 3, 1)), recordOf(areaErase(kT2, 9, 2))}));
    const auto keysBefore = test::footerKeys(path);
    changeDirtyFlag(true, handle);
    ASSERT_TRUE(loadNoteDataFromFile(path.c_str(), temporary.c_str(), 1, handle));

    auto expected = keysBefore;
    std::erase(expected, iw::test::titleKey(1, kT1[1], kT1[0], kT1[3], kT1[2]));
    std::erase(expected, iw::test::linkOutKey(1, kL1[1], kL1[0], kL1[3], kL1[2]));
    expected.push_back("DIRTY");
    EXPECT_EQ(test::footerKeys(path), test::sortedKeys(expected)) << "T2, L2 and page 2 untouched";
    // The surviving keys must also keep the values they were built with, not merely exist.
    EXPECT_EQ(test::footerValue(path, iw::test::titleKey(1, kT2[1], kT2[0], kT2[3], kT2[2])), note.titleBlocks[0][1]);
    EXPECT_EQ(test::footerValue(path, iw::test::linkOutKey(1, kL2[1], kL2[0], kL2[3], kL2[2])), note.linkBlocks[0][1]);
    EXPECT_EQ(test::footerValue(path, "DIRTY"), 2);
    EXPECT_EQ(common->eraseCount, 2);
    EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
    EXPECT_TRUE(std::filesystem::exists(temporary));
    // A successful replay leaves no strokes in the context and only 0xFF bytes in its four layers,
    // whereas a refused one keeps the page as loaded.
    EXPECT_TRUE(common->trails.empty());
    for (const CIMAGE* layer : {common->mainLayerImage, common->layer1Image, common->layer2Image, common->layer3Image}) {
        ASSERT_NE(layer, nullptr);
        const std::string pixels(reinterpret_cast<const char*>(layer->p), std::size_t(layer->lineBytes) * layer->height);
        EXPECT_EQ(pixels.find_first_not_of(char(0xFF)), std::string::npos);
    }
}

TEST_F(StrokeReplay, BadRecordsStopTheReplayBeforeAnythingIsReplayed) {
    const std::string good = recordOf(areaErase(kT1, 6, 1));
    struct Row {
        std::string name;
        std::string bytes;
        std::string logLine;
    };
    // The first four rows start with a bad length; good.size() + 1 asks for one byte more than
    // follows it. The last row begins with a valid record, so it shows that every record must
    // decode before the first is replayed. An empty logLine means the log is not checked.
    const std::vector<Row> rows = {
        {"negative length", int32Bytes(-1) + good, ""},
        {"huge length", int32Bytes(0x7FFFFFFF) + good, ""},
        {"zero length", int32Bytes(0), ""},
        {"one past the end", int32Bytes(std::int32_t(good.size()) + 1) + good, ""},
        {"undecodable second record", iw::test::temporaryStrokeFile({good, iw::test::corruptStrokeRecord()}),
         "data2Trail error"},
    };
    const std::string before = readFileBytes(path);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeTemporary(row.bytes);
        iw::test::LogCapture log;
        EXPECT_FALSE(loadNoteDataFromFile(path.c_str(), temporary.c_str(), 1, handle));
        EXPECT_EQ(readFileBytes(path), before) << "nothing replayed";
        EXPECT_TRUE(std::filesystem::exists(temporary));
        // All rows share one context, so five also shows that the strokes of earlier rows do not
        // pile up.
        EXPECT_EQ(common->trails.size(), 5u) << "the page as loaded";
        if (!row.logLine.empty()) {
            EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(row.logLine));
        }
    }
    // A temporary file that does not exist is accepted, while an empty path is refused.
    EXPECT_TRUE(loadNoteDataFromFile(path.c_str(), folder.file("none.tmp").c_str(), 1, handle));
    EXPECT_FALSE(loadNoteDataFromFile(path.c_str(), "", 1, handle));
    EXPECT_FALSE(loadNoteDataFromFile(path.c_str(), temporary.c_str(), 1, handle + 100));
}

TEST_F(StrokeReplay, ACorruptSecondRecordLeavesNoteFileAndContextAsLoaded) {
    // The first record alone would drop T1.
    const std::string temporaryBytes =
        iw::test::temporaryStrokeFile({recordOf(areaErase(kT1, 6, 1)), iw::test::corruptStrokeRecord()});
    writeTemporary(temporaryBytes);
    const std::string before = readFileBytes(path);
    iw::test::LogCapture log;
    EXPECT_FALSE(loadNoteDataFromFile(path.c_str(), temporary.c_str(), 1, handle));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("data2Trail error"));
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(readFileBytes(temporary), temporaryBytes);
    // The first record would have raised this count had it been replayed before the second failed
    // to decode.
    EXPECT_EQ(common->eraseCount, 0);

    // The same page loaded on its own, in a second context.
    const std::int64_t loadedHandle = createInkWardenNote();
    ASSERT_TRUE(initNoteProcess(3, loadedHandle));
    ASSERT_TRUE(loadCurrentLayers(path.c_str(), 1, "MAINLAYER,BGLAYER", loadedHandle));
    const std::shared_ptr<IwCommon> loaded = lookUpContext(loadedHandle, "test");
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(common->trails.size(), loaded->trails.size());
    for (std::size_t index = 0; index < loaded->trails.size(); ++index) {
        SCOPED_TRACE("stroke " + std::to_string(index));
        EXPECT_EQ(common->trails[index].m_trailNumInPage, loaded->trails[index].m_trailNumInPage);
        EXPECT_EQ(common->trails[index].m_trailStatus, loaded->trails[index].m_trailStatus);
        EXPECT_EQ(common->trails[index].m_kindInfo, loaded->trails[index].m_kindInfo);
    }
    ASSERT_NE(common->mainLayerImage, nullptr);
    ASSERT_NE(loaded->mainLayerImage, nullptr);
    const auto pixels = [](const CIMAGE* image) {
        return std::string(reinterpret_cast<const char*>(image->p), std::size_t(image->lineBytes) * image->height);
    };
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the bytes of both images, as
    // EXPECT_EQ would.
    EXPECT_TRUE(pixels(common->mainLayerImage) == pixels(loaded->mainLayerImage));
    freeCommon(loadedHandle);
}

TEST_F(StrokeReplay, SavingKeepsTheNoteAndTheTemporaryFile) {
    writeTemporary(iw::test::temporaryStrokeFile({recordOf(onPage(lineStroke({{1, 1}, {2, 2}}, 6), 1))}));
    const std::string before = readFileBytes(path);
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        // Clears every flag before setting the first, so the second pass does not depend on what
        // the first left behind.
        common->layerSaveFlags = {};
        common->layerSaveFlags[0] = flagged ? 1 : 0;
        // Set to a non-zero value so that the 0 expected below can only come from the save call.
        common->eraseCount = 3;
        EXPECT_TRUE(saveCurrentLayers(path.c_str(), 1, "MAINLAYER,BGLAYER", temporary.c_str(), 0, handle));
        EXPECT_EQ(common->eraseCount, 0);
        EXPECT_EQ(readFileBytes(path), before);
        EXPECT_TRUE(std::filesystem::exists(temporary));
    }
}

}  // namespace
}  // namespace notecore
