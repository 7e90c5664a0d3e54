// The page grid's edits one after another on one note: a copy, a move and a deletion of two
// pages, each leaving the note readable, its earlier bytes untouched and its keys on their pages.

#include "IwProcess/IwFileProcess/IwFileOperation/page_edit_workers.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "morvo_iw/context_registry.h"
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


// Carries one five-page note through a copy, a move and a deletion, each edit working on the file
// the one before it left. After each step the footer keys and the page pictures are checked
// together, so a key that stayed behind while its page moved would show. The end of the test
// compares the surviving copy with the record of its source, down to the stored keyword blocks.
// The steps depend on their order, since the page numbers in each refer to the grid as it then
// stands.
TEST(PageEditRoad, CopyMoveAndDeleteKeepEveryPageWithItsKeys) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("edit.note");
    const iw::test::PagedNotePlan plan = test::editNotePlan();
    iw::test::buildPagedNote(plan).file.writeFile(path);
    const std::int64_t handle = createInkWardenNote();
    changeDirtyFlag(true, handle);
    resetFileDirtyPages(path.c_str(), handle);
    // Read before any edit, while B is still page 2 and untouched, to serve as the measure for the
    // copy at the end.
    const IwPageFeature pageB = test::readPage(path, 2);

    std::string before = readFileBytes(path);
    // The copy of B takes place 4 and pushes D and E to 5 and 6, giving A, B, C, B, D, E. B's two
    // keywords and its outgoing link appear a second time under page 4.
    ASSERT_TRUE(copyNotePage(path.c_str(), 2, path.c_str(), 4));
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(2, 0), keywordOf(2, 1), keywordOf(4, 0), keywordOf(4, 1),
                                              keywordOf(5, 0), titleOf(3), titleOf(6), linkOutOf(2), linkOutOf(4),
                                              linkOutOf(6), linkInOf(6)},
                                             6));
    test::expectPagesShow(path, plan, {1, 2, 3, 2, 4, 5});

    before = readFileBytes(path);
    // D goes from 5 to 2, so the pages between move up by one: B to 3, C to 4 and the copy to 5.
    // Pages 1 and 6 keep their keys.
    ASSERT_TRUE(movePage(path.c_str(), 5, 2));
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(2, 0), keywordOf(3, 0), keywordOf(3, 1), keywordOf(5, 0),
                                              keywordOf(5, 1), titleOf(4), titleOf(6), linkOutOf(3), linkOutOf(5),
                                              linkOutOf(6), linkInOf(6)},
                                             6));
    test::expectPagesShow(path, plan, {1, 4, 2, 3, 2, 5});
    EXPECT_EQ(test::readFeature(path).FINALOPERATION_PAGE, 5);

    before = readFileBytes(path);
    const std::shared_ptr<IwCommon> context = lookUpContext(handle, "test");
    // Both numbers count in the grid before the deletion: 2 is D and 4 is C. If 4 were applied
    // after page 2 had closed up, the copy of B would go instead of C.
    ASSERT_EQ(deletePagesImpl(*context, path, {2, 4}), 0);
    test::expectAppendedTo(path, before);
    EXPECT_EQ(footerKeys(path), editNoteKeys({keywordOf(2, 0), keywordOf(2, 1), keywordOf(3, 0), keywordOf(3, 1),
                                              titleOf(4), linkOutOf(2), linkOutOf(3), linkOutOf(4), linkInOf(4)},
                                             4));
    test::expectPagesShow(path, plan, {1, 2, 2, 5});
    // The value was 5, and only four pages are left.
    EXPECT_EQ(test::readFeature(path).FINALOPERATION_PAGE, 4);
    EXPECT_EQ(test::footerValue(path, "DIRTY"), 9);

    // The copy: a page id of its own, the source's strokes and background, the source's
    // keyword texts and link rectangles.
    const IwPageFeature copy = test::readPage(path, 3);
    EXPECT_NE(copy.m_pageid, pageB.m_pageid);
    EXPECT_EQ(copy.m_totalpath, pageB.m_totalpath);
    EXPECT_EQ(copy.m_bglayer, pageB.m_bglayer);
    EXPECT_EQ(copy.m_trails.size(), pageB.m_trails.size());
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(path));
    IwStream stream = iwfopen(path.c_str(), "rb");
    // The loader counts a page's keywords from 1 and keywordOf from 0, hence k - 1 below.
    for (int k = 1; k <= 2; ++k) {
        IwKeywordFeature keyword;
        ASSERT_EQ(load.loadPageKeywordFeature(keyword, path, 3, k), 0);
        EXPECT_EQ(keyword.KEYWORD, k == 1 ? "kestrel" : "wren");
        ItemList stored;  // the block as written: the copy's keywords name no page
        ASSERT_TRUE(readModuleItemFromFile(stream, stored, test::footerValue(path, keywordOf(3, k - 1))));
        EXPECT_THAT(stored, testing::Contains(std::pair<std::string, std::string>("KEYWORDPAGE", "0")));
    }
    IwLinkFeature link;
    ASSERT_EQ(load.loadPageLinkFeature(link, path, 3, 1, false, true), 0);
    // The link's footer key holds the same four numbers in another order, 300, 30, 30, 40, so the
    // rectangle is checked on its own.
    EXPECT_EQ(link.LINKRECT, "30,300,40,30");
    freeCommon(handle);
}

}  // namespace
}  // namespace notecore
