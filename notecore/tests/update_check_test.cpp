// The update check over crafted heads, and the five-star search over a note's pages.

#include "IwProcess/IwFileProcess/iwdatafile/update_check.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace notecore {
namespace {

using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::ElementsAre;
using testing::IsEmpty;

// Writes small files into a temporary folder and checks the numbers two library functions return
// for them. The first test varies only the leading bytes, one head per case, while the fixture
// below builds whole notes and looks at both the return code and the page list. The fixture's path
// names no file until writeNote has run, and the last test starts from just that state.
TEST(UpdateCheckImpl, ClassifiesHeads) {
    const struct {
        std::string head;
        int expected;
    } cases[] = {
        {"not", kUpdateCheckNotNote},
        {"noteIW_FILE_VER_20260016", kUpdateCheckCurrent},
        {"markIW_FILE_VER_20260016", kUpdateCheckCurrent},
        {"noteIW_FILE_VER_20230015", kUpdateCheckOlder},
        {"noteIW_FILE_VER_20260017", kUpdateCheckNewer},
        {"IW_FILE_ASA_20190529rest", kUpdateCheckOlder},
        {"some other text here", kUpdateCheckNotNote},
        {"noteIW_FILE_VER_2026", kUpdateCheckOlder},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.file("head.note");
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the check opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.head;
        EXPECT_EQ(updateCheckImpl(path), c.expected) << c.head;
    }
}

class FiveStarSearch : public testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("stars.note");

    // Five pages, FIVESTAR on pages 2 and 4; the page block of unreadablePage (when given)
    // named at an offset past the end.
    void writeNote(int unreadablePage = 0, int pageCount = 5) {
        NoteFileBuilder file;
        file.header("note", "IW_FILE_VER_20260016");
        NoteFileBuilder::OffsetItems footer = {{"FILE_FEATURE", file.moduleBlock({{"FILE_TYPE", "NOTE"}})}};
        for (int page = 1; page <= pageCount; ++page) {
            NoteFileBuilder::TextItems items = {{"PAGESTYLE", "style_white"}};
            if (page == 2 || page == 4) items.emplace_back("FIVESTAR", "1,2,3,4,5,6,7,8,9,10,1");
            const std::int32_t block = file.moduleBlock(items);
            // The page's block is written either way; only its footer offset changes, to 1048576,
            // far more than these few short blocks fill.
            footer.emplace_back("PAGE" + std::to_string(page), page == unreadablePage ? 1 << 20 : block);
        }
        file.tail("tail", file.footer(footer));
        file.writeFile(path);
    }
};

TEST_F(FiveStarSearch, ListsThePagesWithEntries) {
    writeNote();
    std::vector<std::int32_t> pages;
    EXPECT_EQ(searchFiveStarsImpl(path, pages), 0);
    EXPECT_THAT(pages, ElementsAre(2, 4));
}

TEST_F(FiveStarSearch, StopsAtAnUnreadablePage) {
    writeNote(3);
    std::vector<std::int32_t> pages;
    // Page 2 was listed before page 3 failed and stays in the list; page 4 is not reached although
    // it has an entry.
    EXPECT_EQ(searchFiveStarsImpl(path, pages), 13);
    EXPECT_THAT(pages, ElementsAre(2));
}

TEST_F(FiveStarSearch, MissingPathAndEmptyNote) {
    std::vector<std::int32_t> pages;
    EXPECT_EQ(searchFiveStarsImpl(path, pages), 2);
    // With no pages the footer holds FILE_FEATURE alone, which counts as success with nothing
    // found.
    writeNote(0, 0);
    EXPECT_EQ(searchFiveStarsImpl(path, pages), 0);
    EXPECT_THAT(pages, IsEmpty());
}

}  // namespace
}  // namespace notecore
