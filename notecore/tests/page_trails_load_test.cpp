// The strokes of one page read from its TOTALPATH block into a list or the editing context.

#include "IwProcess/IwDataProcess/page_trails_load.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "stroke_samples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::StrokeFields;
using iw::test::StrokeRecord;
using testing::Contains;

// Page 1: three strokes; page 2: no TOTALPATH block; page 3: a block of no strokes; page 4: a
// block whose one record is damaged.
class PageTrails : public testing::Test {
protected:
    // Blocks are written before the footer that points to them: each call returns the offset of
    // its block, and the page modules and the footer are built from those offsets.
    PageTrails() {
        NoteFileBuilder file;
        file.header("note", "IW_FILE_VER_20260016");
        NoteFileBuilder::OffsetItems footer{{"FILE_FEATURE", file.moduleBlock({{"FILE_TYPE", "NOTE"}})}};
        std::vector<std::string> records;
        // Each stroke gets its own number in two fields, so a swapped, repeated or lost stroke
        // makes the comparison with written_ fail. The list and the file records are made from the
        // same fields.
        for (int index = 1; index <= 3; ++index) {
            StrokeFields stroke = test::fullStrokeFields();
            stroke.trailNum = index;
            stroke.statusValues[2] = index;
            written_.push_back(test::trailOf(stroke));
            records.push_back(StrokeRecord(stroke).bytes());
        }
        // Indexed by page number minus one. The 0 for page 2 is written out as its TOTALPATH value
        // and means no block, whereas page 3 has a real offset to a block that holds no strokes.
        const std::int32_t blocks[] = {file.dataBlock(iw::test::plainTotalPath(records)), 0,
                                       file.dataBlock(iw::test::plainTotalPath({})),
                                       file.dataBlock(iw::test::plainTotalPath({"damaged"}))};
        for (int page = 1; page <= 4; ++page) {
            const std::int32_t block = blocks[page - 1];
            footer.emplace_back("PAGE" + std::to_string(page),
                                file.moduleBlock({{"PAGEID", "P" + std::to_string(page)}, {"TOTALPATH", std::to_string(block)}}));
        }
        file.tail("tail", file.footer(footer));
        file.writeFile(path_);
    }

    // Members are initialised in the order of declaration: folder_ must stay ahead of path_, which
    // is made from it, and both are ready when the constructor body writes the file.
    iw::test::TempFolder folder_;
    const std::string path_ = folder_.file("strokes.note");
    TrailList written_;
};

TEST_F(PageTrails, ListFormReadsThePagesStrokes) {
    LogCapture log;
    // Starts with five default strokes, so a load that appended would end with eight instead of
    // three.
    TrailList trails(5);
    ASSERT_EQ(loadNotePagePath(trails, path_, 1), 0);
    EXPECT_EQ(trails, written_);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("PAGETRAILS size:3"));

    // The list still holds the strokes of the previous load when each page is read, so success
    // with no strokes has to empty it.
    for (const int emptyPage : {2, 3}) {
        SCOPED_TRACE(emptyPage);
        log.clear();
        ASSERT_EQ(loadNotePagePath(trails, path_, emptyPage), 0);
        EXPECT_TRUE(trails.empty());
        EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("PAGETRAILS size:0"));
    }
}

TEST_F(PageTrails, FailuresLeaveTheListAsItWas) {
    // A page that does not exist and a page whose strokes are damaged give the same code and
    // message; only the absent file differs, with 2.
    const struct {
        const char* name;
        std::string path;
        int page;
        std::int32_t code;
        const char* error;
    } rows[] = {
        {"page beyond the last", path_, 9, 26, "fetchPageFeature error"},
        {"strokes that cannot be decoded", path_, 4, 26, "fetchPageFeature error"},
        {"no such file", folder_.file("missing.note"), 1, 2, "wrong sNotePath"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        // Filled beforehand, so that a load which clears or partly fills the list before failing
        // is noticed.
        TrailList trails = written_;
        EXPECT_EQ(loadNotePagePath(trails, row.path, row.page), row.code);
        EXPECT_EQ(trails, written_);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(row.error));
    }
}

TEST_F(PageTrails, ContextFormReplacesTheContextsStrokes) {
    IwCommon common;
    // Seven strokes of an earlier page must all go, not just the first three be overwritten.
    common.trails.resize(7);
    ASSERT_EQ(loadNotePagePath(common, path_, 1), 0);
    EXPECT_EQ(common.trails, written_);
    // The failed load follows a good one: the context keeps the strokes of page 1 and does not
    // become empty.
    EXPECT_EQ(loadNotePagePath(common, path_, 9), 26);
    EXPECT_EQ(common.trails, written_);
}

}  // namespace
}  // namespace notecore
