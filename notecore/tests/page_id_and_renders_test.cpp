// The page-id lookups, the readers by path with the stroke reader, and the page renders through
// a recording renderer table.

#include "IwProcess/IwDataProcess/page_renderer_table.h"
#include "IwProcess/IwFileProcess/IwFileOperation/by_path_readers.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::Contains;

struct PagePlan {
    NoteFileBuilder::TextItems items;
    int strokes = 0;  // a TOTALPATH block of that many strokes when above 0
};

// A note of the version with one page block per plan; page2Offset, when given, replaces the
// footer's offset of page 2.
std::string writeNote(const TempFolder& folder, std::string_view version, const std::vector<PagePlan>& pages,
                      std::string_view typeWord = "note", std::optional<std::int32_t> page2Offset = std::nullopt) {
    // Blocks are appended in file order and each call returns the offset of its block, so a block
    // has to be written before whatever refers to it: strokes, page, footer, tail.
    NoteFileBuilder file;
    file.header(typeWord, version);
    NoteFileBuilder::OffsetItems footer;
    footer.emplace_back("FILE_FEATURE", file.moduleBlock({{"FILE_ID", "F-1"}, {"APPLY_EQUIPMENT", "KESTREL"}}));
    for (std::size_t at = 0; at < pages.size(); ++at) {
        NoteFileBuilder::TextItems items = pages[at].items;
        if (pages[at].strokes > 0) {
            iw::test::StrokeFields stroke;
            stroke.points = {{10, 20}, {11, 21}};
            std::vector<std::string> records;
            for (int count = 0; count < pages[at].strokes; ++count)
                records.push_back(iw::test::StrokeRecord(stroke).bytes());
            // The page refers to its strokes by the offset of their block, written as decimal
            // text.
            items.emplace_back("TOTALPATH", std::to_string(file.dataBlock(iw::test::plainTotalPath(records))));
        }
        const std::int32_t offset = file.moduleBlock(items);
        // The real block of page 2 is still written; only the footer entry is replaced, so the
        // page is listed but cannot be read there. Index 1 is page 2.
        footer.emplace_back("PAGE" + std::to_string(at + 1), at == 1 && page2Offset ? *page2Offset : offset);
    }
    file.tail("tail", file.footer(footer));
    // The name is fixed, so a second call with the same folder replaces the earlier note.
    const std::string path = folder.file("a.note");
    file.writeFile(path);
    return path;
}

std::vector<PagePlan> pagesWithIds(std::initializer_list<const char*> ids) {
    std::vector<PagePlan> pages;
    for (const char* id : ids) pages.push_back({{{"PAGEID", id}}});
    return pages;
}

// With the ids a, b, b, a remembered page 2 matches at once and wins over page 3. The remembered
// values 0 and -4 name no page, so the search runs down from page 3 and finds b at 3 and a at 1.
// An id that no page has gives 0.
TEST(PageIdLookup, RememberedPageFirstThenHighestDown) {
    TempFolder folder;
    const std::string path = writeNote(folder, kCurrentFileVersion, pagesWithIds({"a", "b", "b"}));
    EXPECT_EQ(IwFileLoad().fetchPagenumByPageidImpl(path, "b", 0), 3);
    EXPECT_EQ(IwFileLoad().fetchPagenumByPageidImpl(path, "b", 2), 2);
    EXPECT_EQ(IwFileLoad().fetchPagenumByPageidImpl(path, "a", -4), 1);
    EXPECT_EQ(IwFileLoad().fetchPageFeatureByPageId(path, "z", 1), 0);

    LogCapture log;
    // An empty id gives the same 0 as an id that is not found; the error line tells the two apart.
    EXPECT_EQ(IwFileLoad().fetchPageFeatureByPageId(path, "", 1), 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("sPageId empty"));
}

TEST(PageIdLookup, AnUnreadablePageEndsTheWalk) {
    TempFolder folder;
    // Offset 3 leads to no page block, which makes page 2 unreadable.
    const std::string path = writeNote(folder, kCurrentFileVersion, pagesWithIds({"a", "b", "b"}), "note", 3);
    LogCapture log;
    // Page 3 is read and holds b; the walk then fails on page 2 and gives up, so the a on page 1
    // is not reached and the result is 0.
    EXPECT_EQ(IwFileLoad().fetchPagenumByPageidImpl(path, "a", 3), 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("fetchPageFeature error2"));

    // Overwrites the first note; this version is not recognised, and the lookup ends with 0 before
    // any page is compared.
    const std::string unknown = writeNote(folder, "IW_FILE_VER_20200009", pagesWithIds({"a"}));
    log.clear();
    EXPECT_EQ(IwFileLoad().fetchPagenumByPageidImpl(unknown, "a", 1), 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("not Lumen Note Format"));
}

TEST(StrokesByPath, CopiesOfEveryStrokeOrTheListUntouched) {
    TempFolder folder;
    const std::string path = writeNote(folder, kCurrentFileVersion, {{{{"PAGEID", "a"}}, 3}, {{{"PAGEID", "b"}}}});
    TrailList strokes;
    LogCapture log;
    ASSERT_EQ(fetchPageTextBoxInfoImpl(strokes, path, 1), 0);
    ASSERT_EQ(strokes.size(), 3u);
    // The strokes were built from one record, so the first and last must carry equal points.
    EXPECT_EQ(strokes[0].m_points, strokes[2].m_points);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("PAGETRAILS size:3"));

    // Page 9 does not exist: the call returns 26 and the three strokes from the previous call stay
    // in the list.
    EXPECT_EQ(fetchPageTextBoxInfoImpl(strokes, path, 9), 26);
    EXPECT_EQ(strokes.size(), 3u);
    // A page without a TOTALPATH block is a success that empties the list, so callers must look at
    // the result code to tell it from a failure.
    ASSERT_EQ(fetchPageTextBoxInfoImpl(strokes, path, 2), 0);
    EXPECT_TRUE(strokes.empty());
}

TEST(StrokesByPath, CurrentVersionNeedsItsTailWord) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", kCurrentFileVersion);
    const std::int32_t footer = file.footer({{"FILE_FEATURE", file.moduleBlock({{"FILE_ID", "F"}})}});
    // The tail word is misspelt while the footer offset is right, so the word alone decides the
    // outcome.
    file.tail("tial", footer);
    file.writeFile(folder.file("bad.note"));
    IwFileIndexModule index;
    LogCapture log;
    EXPECT_EQ(fetchIndexByPath(folder.file("bad.note"), index), 3);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("file tail str error"));

    NoteFileBuilder older;
    older.header("note", "IW_FILE_VER_20230014");
    const std::int32_t olderFooter = older.footer({{"FILE_FEATURE", older.moduleBlock({{"FILE_ID", "F"}})}});
    older.tail("tial", olderFooter);
    older.writeFile(folder.file("older.note"));
    // The same wrong word is accepted in a file of this older version, and the index that the
    // failed call was given can be used again.
    EXPECT_EQ(fetchIndexByPath(folder.file("older.note"), index), 0);
}

// What the fake renderers were called with.
struct RenderCall {
    // Both renderers are recorded in this one shape; a value that a renderer does not receive
    // stays 0 or empty, such as the size for the current one.
    std::string renderer, path, layers, model;
    std::int32_t page = 0, targetOrientation = 0, pageOrientation = 0, markOption = 0, colourType = 0;
    PageSize size;
};
// The fakes are free functions, so these globals are their link to the tests: calls come out
// through the list, and the status to return goes in through fakeResult.
std::vector<RenderCall> renderCalls;
std::int32_t fakeResult = 0;

std::int32_t fakeCurrent(std::string path, std::int32_t page, std::string layers, IwPageFeature&, cv::Mat&,
                         std::int32_t target, std::int32_t orientation, std::int32_t mark, std::string model,
                         std::int32_t colourType) {
    // The values are matched to the fields by position. Five neighbouring ones are integers of the
    // same type, so a swapped pair would compile and record the wrong thing.
    renderCalls.push_back({"current", path, layers, model, page, target, orientation, mark, colourType, {}});
    return fakeResult;
}
std::int32_t fakeOlder(std::string path, std::int32_t page, std::string layers, IwPageFeature&, cv::Mat&,
                       PageSize size, std::int32_t mark, std::string model, std::int32_t colourType) {
    // This renderer gets a PageSize in place of the two orientations, which are therefore recorded
    // as 0.
    renderCalls.push_back({"older", path, layers, model, page, 0, 0, mark, colourType, size});
    return fakeResult;
}

class PageRenders : public testing::Test {
protected:
    // Clears what the previous test left, including a failing fakeResult, and keeps the table that
    // was installed before.
    void SetUp() override {
        renderCalls.clear();
        fakeResult = 0;
        previous_ = installPageRenderers({&fakeCurrent, &fakeOlder});
    }
    // The renderer table outlives the test, so the former one has to go back for tests that run
    // later in the process.
    void TearDown() override { installPageRenderers(previous_); }

    TempFolder folder_;
    cv::Mat image_;

private:
    PageRenderers previous_;
};

// The page is landscape with two layers, so the tests can see whether orientation and layer order
// reach the renderer.
const std::vector<PagePlan> kRenderPages = {{{{"LAYERSEQ", "LAYER1,MAINLAYER"}, {"ORIENTATION", "1090"}}}};

TEST_F(PageRenders, OlderFilesGoToTheOlderRendererWithThePageSize) {
    const std::string path = writeNote(folder_, "IW_FILE_VER_20230014", kRenderPages);
    ASSERT_TRUE(IwFileLoad().loadNotePageForPCImpl(path, 1, image_));
    ASSERT_EQ(renderCalls.size(), 1u);
    const RenderCall& call = renderCalls[0];
    EXPECT_EQ(call.renderer, "older");
    // Worked out from the note itself: KESTREL in the feature block and orientation 1090 on the
    // page give 1872 x 1404.
    EXPECT_EQ(call.size, (PageSize{1872, 1404, 1090}));
    EXPECT_EQ(call.layers, "LAYER1,MAINLAYER");
    EXPECT_EQ(call.markOption, 0);
    EXPECT_EQ(call.colourType, -1);
}

TEST_F(PageRenders, CurrentFilesGoToTheCurrentRenderer) {
    const std::string path = writeNote(folder_, kCurrentFileVersion, kRenderPages);
    ASSERT_TRUE(IwFileLoad().loadNotePageForPCImpl(path, 1, image_));
    // Writes over the note just rendered, which is why that render has to come first.
    const std::string mark = writeNote(folder_, kCurrentFileVersion, kRenderPages, "mark");
    ASSERT_TRUE(IwFileLoad().loadMarkPageImpl(mark, 1, image_, 3));
    ASSERT_EQ(renderCalls.size(), 2u);
    const RenderCall& note = renderCalls[0];
    EXPECT_EQ(note.renderer, "current");
    EXPECT_EQ(note.targetOrientation, 1090);
    EXPECT_EQ(note.pageOrientation, 1090);
    EXPECT_EQ(note.markOption, 0);
    EXPECT_EQ(note.colourType, -1);
    EXPECT_EQ(note.model, "KESTREL");
    EXPECT_EQ(note.layers, "LAYER1,MAINLAYER");
    const RenderCall& markCall = renderCalls[1];
    // The page lists LAYER1 as well, but a mark page is rendered from its main layer alone, with
    // mark option 1 and the caller's last argument, 3, as the colour type.
    EXPECT_EQ(markCall.layers, "MAINLAYER");
    EXPECT_EQ(markCall.markOption, 1);
    EXPECT_EQ(markCall.colourType, 3);
}

TEST_F(PageRenders, AFailingOrMissingRendererFails) {
    const std::string path = writeNote(folder_, kCurrentFileVersion, kRenderPages);
    // Any status other than 0 would do; the load turns it into false and an error line.
    fakeResult = 17;
    LogCapture log;
    EXPECT_FALSE(IwFileLoad().loadNotePageForPCImpl(path, 1, image_));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("fetchNotePageCimage error"));
    // An empty table has no renderer to call, and the load must report that as an ordinary
    // failure.
    installPageRenderers({});
    EXPECT_FALSE(IwFileLoad().loadNotePageForPCImpl(path, 1, image_));
    // The note has one page, so page 9 fails too; the table is still empty at this point.
    EXPECT_FALSE(IwFileLoad().loadNotePageForPCImpl(path, 9, image_));
}

}  // namespace
}  // namespace notecore
