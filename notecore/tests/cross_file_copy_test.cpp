// Taking pages over from another note, into an existing note or a new one.

#include "IwProcess/IwDataProcess/iw_data_save.h"
#include "morvo_iw/context_registry.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "page_edit_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::readFileBytes;
using test::footerKeys;
using test::keywordOf;
using test::linkInOf;
using testing::Contains;
using testing::Not;

// Ten pages: a keyword on 2, a title and an incoming link on 5, an outgoing link on 9.
iw::test::PagedNotePlan sourcePlan() {
    // Pages are indexed from 0 here and numbered from 1 in the calls, so pages[1] is page 2 and
    // pages[8] is page 9.
    iw::test::PagedNotePlan plan;
    plan.model = "HERON";
    plan.pages.resize(10);
    // The seeds run from 100 to 109 here and from 200 to 203 in destinationPlan, so no page of one
    // note shares a seed with a page of the other.
    for (std::size_t index = 0; index < plan.pages.size(); ++index) plan.pages[index].seed = 100 + index;
    plan.pages[1].keywords = {"owl"};
    plan.pages[1].extraLayers = 1;
    plan.pages[4].titles = 1;
    plan.pages[4].linksIn = 1;
    plan.pages[4].recognText = "five";
    plan.pages[8].linksOut = 1;
    return plan;
}

// Four pages of another style: a keyword on 3 and an incoming link on 4.
iw::test::PagedNotePlan destinationPlan(std::string style) {
    iw::test::PagedNotePlan plan;
    plan.style = std::move(style);
    plan.pages.resize(4);
    for (std::size_t index = 0; index < plan.pages.size(); ++index) plan.pages[index].seed = 200 + index;
    plan.pages[2].keywords = {"lark"};
    plan.pages[3].linksIn = 1;
    return plan;
}

// Footer entries are told apart by the start of their key, so counting a prefix such as "STYLE_"
// or "LINKI_" gives the number of entries of that kind in the note.
int countWithPrefix(const std::vector<std::string>& keys, std::string_view prefix) {
    return int(std::count_if(keys.begin(), keys.end(), [&](const std::string& key) { return key.starts_with(prefix); }));
}

// The fixture supplies paths and a context handle but no notes: each test builds the files it
// needs, and a test that builds no destination starts without one.
class CrossFileCopy : public testing::Test {
protected:
    // The list is taken by value because IntArray points straight into it; the vector lives until
    // the call has returned. The parameter destination hides the member of that name, so a test
    // can aim at another path.
    bool copy(std::vector<int> pages, const std::string& destination, int destPage, int operation) {
        return operateNotePagesCrossFile(source.c_str(), IntArray{pages.data(), int(pages.size())},
                                         destination.c_str(), destPage, "none", "0", operation, handle);
    }
    // GoogleTest runs this after a failed ASSERT too, so the handle is given back however the test
    // ends.
    void TearDown() override { freeCommon(handle); }

    // Members are initialised in the order of declaration, and the two paths call folder.file, so
    // folder has to stay above them.
    iw::test::TempFolder folder;
    std::string source = folder.file("source.note");
    std::string destination = folder.file("destination.note");
    std::int64_t handle = createInkWardenNote();
};

// The request {5, 2, 9} at position 3 must give this order: destination 1 and 2, source 2, 5 and
// 9, then destination 3 and 4.
TEST_F(CrossFileCopy, PagesGoInAscendingOrderAndTheDestinationsPagesFollow) {
    const iw::test::PagedNotePlan from = sourcePlan();
    iw::test::buildPagedNote(from).file.writeFile(source);
    const std::string sourceBefore = readFileBytes(source);
    // Both operations place the pages alike and differ in the page id: 0 gives the copy a new one,
    // 1 keeps the source's. The destination is rebuilt in each round, so the second also starts
    // from four pages.
    for (const int operation : {0, 1}) {
        const iw::test::PagedNotePlan to = destinationPlan("style_grid");
        iw::test::buildPagedNote(to).file.writeFile(destination);
        const std::string before = readFileBytes(destination);
        ASSERT_TRUE(copy({5, 2, 9}, destination, 3, operation));
        test::expectAppendedTo(destination, before);
        EXPECT_EQ(readFileBytes(source), sourceBefore);
        const std::vector<std::string> keys = footerKeys(destination);
        // Four pages plus three copied ones. The copies become pages 3, 4 and 5, which moves the
        // destination's page 3 to 6 and its page 4 to 7; the keys below use these new numbers.
        EXPECT_EQ(test::readFooter(destination).countPages(), 7);
        EXPECT_EQ(countWithPrefix(keys, "STYLE_"), 2);
        EXPECT_THAT(keys, Contains(keywordOf(3, 0)));                        // page 2's
        EXPECT_THAT(keys, Contains(iw::test::titleKey(4, 200, 20, 30, 40)));  // page 5's
        EXPECT_THAT(keys, Contains(iw::test::linkOutKey(5, 300, 30, 30, 40)));
        EXPECT_THAT(keys, Contains(keywordOf(6, 0)));  // the destination's page 3
        EXPECT_THAT(keys, Contains(linkInOf(7)));      // the destination's page 4
        // The source's page 5 has an incoming link too, yet the count stays at 1: the title and
        // the outgoing link travel with their pages, the incoming link does not.
        EXPECT_EQ(countWithPrefix(keys, "LINKI_"), 1);
        const std::vector<int> sourcePages = {2, 5, 9};
        for (std::size_t index = 0; index < sourcePages.size(); ++index) {
            const int page = 3 + int(index);
            const IwPageFeature copied = test::readPage(destination, page);
            const IwPageFeature original = test::readPage(source, sourcePages[index]);
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole pages of
            // pixels.
            EXPECT_TRUE(test::mainLayerPixels(destination, page) == iw::test::pagedMainLayer(from, sourcePages[index]));
            EXPECT_EQ(copied.m_trails, original.m_trails) << "page " << page;
            // Both sides are booleans: for operation 0 the ids must differ, for operation 1 they
            // must be equal.
            EXPECT_EQ(copied.m_pageid != original.m_pageid, operation == 0);
            EXPECT_EQ(copied.m_layer1 != 0, original.m_layer1 != 0);
        }
    }
}

// The source plan sets no style, and this test relies on the plan's default being style_lines.
// Position 5 is one past the last of four pages, so the copies go to the end.
TEST_F(CrossFileCopy, AStyleTheDestinationHasIsNotWrittenAgain) {
    iw::test::buildPagedNote(sourcePlan()).file.writeFile(source);
    iw::test::buildPagedNote(destinationPlan("style_lines")).file.writeFile(destination);
    ASSERT_TRUE(copy({2, 5}, destination, 5, 0));
    const std::vector<std::string> keys = footerKeys(destination);
    EXPECT_EQ(countWithPrefix(keys, "STYLE_"), 1);
    const std::int32_t style = test::footerValue(destination, "STYLE_style_lines");
    // An entry below the size of the freshly built destination still points into the original
    // bytes, not at a style appended by the copy. Building the plan again serves only to get that
    // size.
    EXPECT_LT(style, std::int32_t(iw::test::buildPagedNote(destinationPlan("style_lines")).file.size()));
}

TEST_F(CrossFileCopy, AMissingDestinationIsMadeOfTheSourcesModel) {
    const iw::test::PagedNotePlan from = sourcePlan();
    iw::test::buildPagedNote(from).file.writeFile(source);
    const std::string made = folder.file("neu/Empfänger.note");
    // A note that does not exist yet accepts position 1 but not 3, and the refused call must not
    // leave a file behind.
    EXPECT_FALSE(copy({5, 2, 9}, made, 3, 0));
    EXPECT_FALSE(std::filesystem::exists(made));
    ASSERT_TRUE(copy({5, 2, 9}, made, 1, 0));
    EXPECT_TRUE(verifyNoteFileUseful(made.c_str()));
    EXPECT_EQ(test::readFeature(made).APPLY_EQUIPMENT, "HERON");
    test::expectPagesShow(made, from, {2, 5, 9});
}

// The strokes of a page copied into another note are numbered from 1, as a new page's strokes
// are, and every reference names the same stroke as before; a reference to a stroke the page
// no longer holds is dropped, where it would otherwise come to name another one.
TEST_F(CrossFileCopy, CopiedStrokesAreNumberedForTheNewPageWithTheirReferences) {
    iw::test::buildPagedNote(sourcePlan()).file.writeFile(source);
    TrailList strokes = test::readPage(source, 2).m_trails;
    ASSERT_EQ(strokes.size(), 1u);
    // Page 2 has one stroke, so the other three are copies of it, and the numbers and references
    // set below are what tells them apart.
    strokes.resize(4, strokes.front());
    // The gaps matter: 4, 7, 9 and 12 must become 1, 2, 3 and 4, so the stroke numbered 7 is 2 in
    // the copy and the one numbered 12 is 4.
    const std::int32_t numbers[] = {4, 7, 9, 12};
    for (std::size_t index = 0; index < strokes.size(); ++index) strokes[index].m_trailNumInPage = numbers[index];
    strokes[1].m_controlNums = {4, 8, 12};  // 8 was erased and is gone
    strokes[2].m_reservedNums = {7};
    strokes[2].m_reservedIndex = 12;
    // A negative index names no stroke and has to come through unchanged.
    strokes[3].m_reservedIndex = -1;
    std::uint8_t flag = 0;
    std::int32_t saves = 0;
    ASSERT_TRUE(saveNotePath(source, 2, strokes, DirtyPair{flag, saves}, false));
    iw::test::buildPagedNote(destinationPlan("style_grid")).file.writeFile(destination);

    for (const int operation : {0, 1}) {
        // The destination is not rebuilt between the rounds. Each copy goes in at page 1, ahead of
        // the earlier one, so reading page 1 gives the copy just made.
        ASSERT_TRUE(copy({2}, destination, 1, operation));
        const TrailList copied = test::readPage(destination, 1).m_trails;
        ASSERT_EQ(copied.size(), strokes.size());
        std::vector<std::int32_t> copiedNumbers;
        for (const TrailContainer& stroke : copied) copiedNumbers.push_back(stroke.m_trailNumInPage);
        EXPECT_THAT(copiedNumbers, testing::ElementsAre(1, 2, 3, 4));
        EXPECT_THAT(copied[1].m_controlNums, testing::ElementsAre(1, 4));
        EXPECT_THAT(copied[2].m_reservedNums, testing::ElementsAre(2));
        EXPECT_EQ(copied[2].m_reservedIndex, 4);
        EXPECT_EQ(copied[3].m_reservedIndex, -1);
        EXPECT_TRUE(copied[0].m_points == strokes[0].m_points);
    }
    EXPECT_EQ(test::readPage(source, 2).m_trails, strokes);  // the source keeps its numbers
}

TEST_F(CrossFileCopy, RefusedCalls) {
    iw::test::buildPagedNote(sourcePlan()).file.writeFile(source);
    iw::test::buildPagedNote(destinationPlan("style_grid")).file.writeFile(destination);
    const std::string before = readFileBytes(destination);
    EXPECT_FALSE(copy({}, destination, 1, 0));
    EXPECT_FALSE(copy({2}, destination, 1, 2));
    // With four pages, 5 is the last position accepted, so 6 is the first one refused.
    EXPECT_FALSE(copy({2}, destination, 6, 0));
    EXPECT_FALSE(operateNotePagesCrossFile(source.c_str(), IntArray{nullptr, 3}, destination.c_str(), 1, "none", "0",
                                           0, handle));
    const std::int64_t freed = createInkWardenNote();
    freeCommon(freed);
    std::vector<int> pages = {2};
    EXPECT_FALSE(operateNotePagesCrossFile(source.c_str(), IntArray{pages.data(), 1}, destination.c_str(), 1, "none",
                                           "0", 0, freed));
    // One comparison after all the calls is enough: a write by any of them would show here.
    EXPECT_EQ(readFileBytes(destination), before);
}

}  // namespace
}  // namespace notecore
