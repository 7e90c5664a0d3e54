// Deleting one page or several: later pages and their keyword, title and link keys move down,
// FINALOPERATION_PAGE and DIRTY follow, and the last page of a one-page note stays, emptied.

#include "IwProcess/IwFileProcess/IwFileOperation/page_edit_workers.h"
#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "page_edit_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace notecore {
namespace {

using iw::test::readFileBytes;
using test::footerKeys;
using test::keywordOf;
using test::linkInOf;
using test::linkOutOf;
using test::editNoteKeys;
using test::titleOf;
using testing::Contains;

// Writes a generated note, deletes pages through the workers or the exported call, and reads the
// file again to check footer keys, page pictures and counters. A successful edit appends to the
// file and keeps its earlier bytes, while a refused one leaves the file as it was. The context
// shared within a test decides whether an edit counts a save and from which number, so a test that
// checks DIRTY sets both fields before the call.
class PageDeletion : public test::PagedNoteTest {
protected:
    IwCommon context;
};

TEST_F(PageDeletion, LaterPagesMoveDownWithTheirKeysAndCountersFollow) {
    struct Case {
        std::int32_t finalPage;
        bool dirtyFlag;
        std::optional<std::int32_t> dirty;
        std::int32_t expectedFinalPage;
        std::int32_t expectedDirty;
    };
    // Page 3 of five is deleted. A final page of 5 exceeds the four pages left and becomes 4,
    // while 4 still names a page and stays. DIRTY goes from 7 to 8 with the flag set, remains 7
    // without it, and starts at 1 when the note had none.
    for (const Case& c : {Case{5, true, 7, 4, 8}, Case{4, false, 7, 4, 7}, Case{5, true, std::nullopt, 4, 1}}) {
        iw::test::PagedNotePlan plan = test::editNotePlan();
        plan.finalOperationPage = c.finalPage;
        plan.dirty = c.dirty;
        const std::string before = write(plan);
        context.dirtyFlag = c.dirtyFlag;
        context.dirtyPages = c.dirty.value_or(0);
        ASSERT_EQ(deletePageImpl(context, path, 3), 0);
        test::expectAppendedTo(path, before);
        // C's title key goes with its page. D's keyword moves from page 4 to 3 and E's title and
        // links from 5 to 4, while B's keys lie before the gap and keep their number.
        EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(2, 0), keywordOf(2, 1), keywordOf(3, 0), titleOf(4),
                                            linkOutOf(2), linkOutOf(4), linkInOf(4)},
                                           4, c.dirty || c.dirtyFlag));
        test::expectPagesShow(path, plan, {1, 2, 4, 5});
        EXPECT_EQ(test::readFeature(path).FINALOPERATION_PAGE, c.expectedFinalPage);
        if (c.dirty || c.dirtyFlag) {
            EXPECT_EQ(test::footerValue(path, "DIRTY"), c.expectedDirty);
        }
    }
}

TEST_F(PageDeletion, PagesOutsideTheNoteChangeNothing) {
    const std::string before = write(test::editNotePlan());
    context.dirtyFlag = 1;
    EXPECT_EQ(deletePageImpl(context, path, 6), 3);
    EXPECT_EQ(deletePageImpl(context, path, 0), 5);
    // One number below 1 refuses the whole list: page 2 is valid but is not deleted either.
    EXPECT_EQ(deletePagesImpl(context, path, {0, 2}), 5);
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(PageDeletion, TheOnlyPageStaysEmptied) {
    iw::test::PagedNotePlan plan = test::editNotePlan(1);
    // The page gets strokes, an extra layer, annotations and recognised text, so that the checks
    // below can tell emptied from never filled.
    plan.pages[0] = {.extraLayers = 1, .strokes = 3, .fiveStar = true, .keywords = {"k"}, .titles = 1,
                     .linksOut = 1, .linksIn = 1, .recognText = "r"};
    const std::string before = write(plan);
    ASSERT_EQ(deletePageImpl(context, path, 1), 0);
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({}, 1));
    const IwPageFeature page = test::readPage(path, 1);
    // The emptied page counts as a new one with an id of its own; only its style and the two basic
    // layers carry on.
    EXPECT_NE(page.m_pageid, "P1");
    EXPECT_EQ(page.m_totalpath, 0);
    EXPECT_TRUE(page.m_trails.empty());
    EXPECT_TRUE(page.m_fivestar.empty());
    EXPECT_EQ(page.m_recogntext, 0);
    EXPECT_EQ(page.m_layer1, 0);
    EXPECT_EQ(page.m_layerseq, "MAINLAYER,BGLAYER");
    EXPECT_EQ(page.m_pagestyle, "style_lines");
    const std::string pixels = test::mainLayerPixels(path, 1);
    EXPECT_EQ(pixels, std::string(std::size_t(iw::test::kPagedNoteWidth) * iw::test::kPagedNoteHeight, char(0xFF)));
    // The plan says 5, which is brought down to the single page left.
    EXPECT_EQ(test::readFeature(path).FINALOPERATION_PAGE, 1);
}

TEST_F(PageDeletion, TheOnlyPageWithoutItsStyleBlockIsKept) {
    iw::test::PagedNotePlan plan = test::editNotePlan(1);
    // The emptied page needs its background style, so without that block the deletion is refused
    // before anything is written.
    plan.styleBlock = false;
    const std::string before = write(plan);
    iw::test::LogCapture log;
    EXPECT_EQ(deletePageImpl(context, path, 1), 5);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("style data lost. "));
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(PageDeletion, SeveralPagesInOneEdit) {
    const iw::test::PagedNotePlan plan = test::editNotePlan();
    const std::vector<std::string> allKeys = editNoteKeys({keywordOf(2, 0), keywordOf(2, 1), keywordOf(4, 0), titleOf(3),
                                                     titleOf(5), linkOutOf(2), linkOutOf(5), linkInOf(5)},
                                                    5);
    // Numbers past the end are skipped and an empty list is accepted. Both still return 0 and save
    // the note: bytes are appended and the file feature block gets a new offset.
    for (const std::vector<int>& pages : {std::vector<int>{7, 9}, std::vector<int>{}}) {
        const std::string before = write(plan);
        const std::int32_t featureBefore = test::footerValue(path, "FILE_FEATURE");
        iw::test::LogCapture log;
        ASSERT_EQ(deletePagesImpl(context, path, pages), 0);
        test::expectAppendedTo(path, before);
        EXPECT_EQ(footerKeys(path), allKeys);
        EXPECT_NE(test::footerValue(path, "FILE_FEATURE"), featureBefore);
        if (!pages.empty()) {
            EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("deletepage:9 totalpagesize：5 continue"));
        }
    }

    write(plan);
    // A repeated number is not merged: the first 2 removes B, C moves up to page 2, and the second
    // 2 removes C. A, D and E remain.
    ASSERT_EQ(deletePagesImpl(context, path, {2, 2}), 0);
    test::expectPagesShow(path, plan, {1, 4, 5});
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(2, 0), titleOf(3), linkOutOf(3), linkInOf(3)}, 3));

    write(plan);
    // Deleting every page leaves one emptied page, as a note keeps at least one.
    ASSERT_EQ(deletePagesImpl(context, path, {1, 2, 3, 4, 5}), 0);
    EXPECT_EQ(footerKeys(path), editNoteKeys({}, 1));
    EXPECT_EQ(test::readPage(path, 1).m_totalpath, 0);
}

// Unlike deletePagesImpl, the exported call reports a page past the end as a failure. It takes no
// context, yet it counts a save: DIRTY goes from 7 to 8.
TEST_F(PageDeletion, RemovePageExportCountsOneSave) {
    const std::string before = write(test::editNotePlan());
    EXPECT_FALSE(removePage(path.c_str(), 9));
    EXPECT_EQ(readFileBytes(path), before);
    ASSERT_TRUE(removePage(path.c_str(), 3));
    EXPECT_EQ(test::readFooter(path).countPages(), 4);
    EXPECT_EQ(test::footerValue(path, "DIRTY"), 8);
}

}  // namespace
}  // namespace notecore
