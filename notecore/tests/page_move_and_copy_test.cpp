// Moving a page and copying a page within its note, through the exports.

#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "page_edit_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using testing::ElementsAre;
using testing::HasSubstr;

using PageMoveAndCopy = test::PagedNoteTest;

// Page 5 moves to place 2, so pages 2, 3 and 4 become 3, 4 and 5, and the keywords, titles and
// outgoing links are renumbered with them. The two keywords of page 2 thus come out as
// keywordOf(3, 0) and keywordOf(3, 1), and the title of page 5 as titleOf(2). linkInOf(5) keeps
// its 5 although that page now stands at place 2.
TEST_F(PageMoveAndCopy, MovedPagesTakeTheirKeysAlongButIncomingLinksKeepTheirDigits) {
    const iw::test::PagedNotePlan plan = test::editNotePlan(6);
    std::string before = write(plan);
    ASSERT_TRUE(movePage(path.c_str(), 5, 2));
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(3, 0), keywordOf(3, 1), keywordOf(5, 0), titleOf(4), titleOf(2),
                                        linkOutOf(3), linkOutOf(2), linkInOf(5)},
                                       6));
    // The list gives, for each new place, the number the page had in the plan: place 2 shows old
    // page 5.
    test::expectPagesShow(path, plan, {1, 5, 2, 3, 4, 6});
    EXPECT_EQ(test::readFeature(path).FINALOPERATION_PAGE, 5);
    EXPECT_EQ(test::footerValue(path, "DIRTY"), 7);

    // Writing the plan again undoes the first move, so the second one starts from the original
    // order.
    before = write(plan);
    iw::test::LogCapture log;
    // In the other direction the pages between slide down: 3, 4 and 5 become 2, 3 and 4, and page
    // 2 takes place 5.
    ASSERT_TRUE(movePage(path.c_str(), 2, 5));
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(5, 0), keywordOf(5, 1), keywordOf(3, 0), titleOf(2), titleOf(4),
                                        linkOutOf(5), linkOutOf(4), linkInOf(5)},
                                       6));
    test::expectPagesShow(path, plan, {1, 3, 4, 5, 2, 6});
    EXPECT_EQ(test::readFeature(path).FINALOPERATION_PAGE, 2);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(HasSubstr("后移 End.////////// cost time:")));
}

TEST_F(PageMoveAndCopy, RefusedMovesChangeNothing) {
    const std::string before = write(test::editNotePlan(6));
    EXPECT_FALSE(movePage(path.c_str(), 3, 3));
    EXPECT_FALSE(movePage(path.c_str(), 7, 2));
    // Capturing starts after the first two refusals, so the exact list below holds the lines of
    // the call with page 0 alone.
    iw::test::LogCapture log;
    EXPECT_FALSE(movePage(path.c_str(), 0, 2));
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                ElementsAre("movePage Begin.//////////", "path:" + path + " srcPage:0 destPage:2", "movePage error.",
                            "movePage End.////////// cost time:"));
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(PageMoveAndCopy, CopyAtTheEndOrBeforeItsSource) {
    const iw::test::PagedNotePlan plan = test::editNotePlan();
    std::string before = write(plan);
    // The default plan has five pages, so 6 is the place after the last one and nothing is
    // renumbered. The copy adds keys of its own for page 6.
    ASSERT_TRUE(copyNotePage(path.c_str(), 2, path.c_str(), 6));
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(2, 0), keywordOf(2, 1), keywordOf(4, 0), titleOf(3), titleOf(5),
                                        linkOutOf(2), linkOutOf(5), linkInOf(5), keywordOf(6, 0), keywordOf(6, 1),
                                        linkOutOf(6)},
                                       6));
    test::expectPagesShow(path, plan, {1, 2, 3, 4, 5, 2});

    before = write(plan);
    // The copy takes place 2 and pushes its source from 5 to 6. Unlike a move, this renumbers the
    // incoming link too: linkInOf(6) belongs to the source and linkInOf(2) to the copy.
    ASSERT_TRUE(copyNotePage(path.c_str(), 5, path.c_str(), 2));
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(3, 0), keywordOf(3, 1), keywordOf(5, 0), titleOf(4), titleOf(6),
                                        titleOf(2), linkOutOf(3), linkOutOf(6), linkOutOf(2), linkInOf(6),
                                        linkInOf(2)},
                                       6));
    test::expectPagesShow(path, plan, {1, 5, 2, 3, 4, 5});
    // The recorded number is the source page as passed in, not its place after the shift.
    EXPECT_EQ(test::readFeature(path).FINALOPERATION_PAGE, 5);
}

TEST_F(PageMoveAndCopy, CopyOfLayersAndAnnotationsWithoutData) {
    iw::test::PagedNotePlan plan = test::editNotePlan(2);
    plan.pages[0] = {.extraLayers = 1, .keywords = {""}, .titles = 1, .titleBitmaps = false};
    const std::string before = write(plan);
    ASSERT_TRUE(copyNotePage(path.c_str(), 1, path.c_str(), 3));
    test::expectAppendedTo(path, before);
    const IwPageFeature source = test::readPage(path, 1);
    const IwPageFeature copy = test::readPage(path, 3);
    // Unequal offsets show that the copied layer has a block of its own and does not share the
    // source's.
    EXPECT_NE(copy.m_layer1, 0);
    EXPECT_NE(copy.m_layer1, source.m_layer1);
    EXPECT_EQ(copy.m_layer2, 0);
    EXPECT_THAT(footerKeys(path), Contains(keywordOf(3, 0)));
    EXPECT_THAT(footerKeys(path), Contains(titleOf(3)));
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(path));
    IwTitleFeature title;
    ASSERT_EQ(load.loadPageTitleFeature(title, path, 3, 1, true), 0);
    // A title without a bitmap keeps 0 there, while its rectangle is still copied.
    EXPECT_EQ(title.TITLEBITMAP, 0);
    EXPECT_EQ(title.TITLERECT, "20,200,40,30");
}

TEST_F(PageMoveAndCopy, RefusedCopiesChangeNothing) {
    const std::string before = write(test::editNotePlan());
    const std::string other = folder.file("other.note");
    iw::test::buildPagedNote(test::editNotePlan(2)).file.writeFile(other);
    const std::string otherBefore = readFileBytes(other);
    EXPECT_FALSE(copyNotePage(path.c_str(), 2, other.c_str(), 3));
    EXPECT_FALSE(copyNotePage(path.c_str(), 2, "", 3));
    // With five pages, 6 is no source page, and 7 lies one beyond the last place a copy can take.
    for (const auto& [src, dest] : {std::pair{0, 2}, {6, 2}, {2, 0}, {2, 7}})
        EXPECT_FALSE(copyNotePage(path.c_str(), src, path.c_str(), dest)) << src << " to " << dest;
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(readFileBytes(other), otherBefore);
}

}  // namespace
}  // namespace notecore
