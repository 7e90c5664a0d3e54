// The footers page copies write, byte for byte: the order of their items and every offset. The
// texts were taken from the library's output, so any change to how a copy orders, renumbers or
// places the footer shows here.

#include "morvo_iw/context_registry.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "page_edit_notes.h"

#include <gtest/gtest.h>

namespace notecore {
namespace {

class CopyFooterBytes : public testing::Test {
protected:
    iw::test::TempFolder folder;
    std::string path = folder.file("edit.note");
};

// The benchmarks and these texts start from the generated notes: their footers must be in the
// order the library writes, or every edit would measure a full re-sort no real note needs.
TEST_F(CopyFooterBytes, GeneratedNotesHaveTheirFootersInWritingOrder) {
    iw::test::buildPagedNote(test::editNotePlan()).file.writeFile(path);
    const IwFileIndexModule read = test::readFooter(path);
    IwFileIndexModule sorted = read;
    sorted.sortItems();
    EXPECT_EQ(read.items(), sorted.items());
}

TEST_F(CopyFooterBytes, CopyWithinTheNote) {
    iw::test::buildPagedNote(test::editNotePlan()).file.writeFile(path);
    ASSERT_TRUE(copyNotePage(path.c_str(), 2, path.c_str(), 4));
    EXPECT_EQ(test::footerText(path),
              "<PAGE1:70931><PAGE2:139183><PAGE3:208557><PAGE4:418291><PAGE5:278356><PAGE6:349955>"
              "<TITLE_00030200002000300040:208891><TITLE_00060200002000300040:350227>"
              "<KEYWORD_00020100:139455><KEYWORD_00020200:139604><KEYWORD_00040100:418707>"
              "<KEYWORD_00040200:418856><KEYWORD_00050100:278622>"
              "<LINKO_00020300003000300040:139752><LINKO_00040300003000300040:419004>"
              "<LINKO_00060300003000300040:350385><LINKI_0006F-other0:350699>"
              "<DIRTY:7><FILE_FEATURE:24><STYLE_style_lines:128>");
}

TEST_F(CopyFooterBytes, CopyIntoAnotherNote) {
    const std::string source = folder.file("source.note");
    iw::test::buildPagedNote(test::editNotePlan()).file.writeFile(source);
    iw::test::PagedNotePlan destination = test::editNotePlan();
    destination.style = "style_grid";
    iw::test::buildPagedNote(destination).file.writeFile(path);
    std::vector<int> pages = {5, 2};
    const std::int64_t handle = createInkWardenNote();
    ASSERT_TRUE(operateNotePagesCrossFile(source.c_str(), IntArray{pages.data(), int(pages.size())}, path.c_str(), 3,
                                          "none", "0", 1, handle));
    freeCommon(handle);
    EXPECT_EQ(test::footerText(path),
              "<PAGE1:70931><PAGE2:139182><PAGE3:492007><PAGE4:423156><PAGE5:208555><PAGE6:278353><PAGE7:349951>"
              "<TITLE_00040200002000300040:423541><TITLE_00050200002000300040:208888>"
              "<TITLE_00070200002000300040:350222><KEYWORD_00020100:139453><KEYWORD_00020200:139602>"
              "<KEYWORD_00030100:492393><KEYWORD_00030200:492542><KEYWORD_00060100:278618>"
              "<LINKO_00020300003000300040:139750><LINKO_00030300003000300040:492690>"
              "<LINKO_00040300003000300040:423699><LINKO_00070300003000300040:350380>"
              "<LINKI_0007F-other0:350694><DIRTY:7><FILE_FEATURE:24><STYLE_style_grid:128>"
              "<STYLE_style_lines:421465>");
}

}  // namespace
}  // namespace notecore
