// The link readers for an export of selected pages, on a three-page note whose pages 1 and 3
// draw their background (BGLAYER in LAYERSEQ) and page 2 does not; the selection is [3, 1].

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/annotation_blocks.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::externalLinkInfoText;
using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::setItem;
using iw::test::TempFolder;
using iw::test::TextItems;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The order matters: positions are indexes into this list, so page 3 has position 0 and page 1 has
// position 1. Page 2 has none.
const std::vector<std::int32_t> kSelection = {3, 1};

// The file id goes into FILE_FEATURE, where "none" counts as not set. When outgoingOnPage2Only is
// true it wins over outgoingLinks, because writeLinkNote tests it first.
struct LinkNoteOptions {
    std::string fileId = "F-1";
    bool outgoingLinks = true;
    bool outgoingOnPage2Only = false;
};

// Starts from the fixture's link items and replaces five of them. The rectangle is x, y, width,
// height, so a link read back has x 10 and height 40.
TextItems outgoingLink(std::string type, std::string pageId, std::string fileId, std::string objPage) {
    TextItems link = iw::test::linkItems();
    setItem(link, "LINKTYPE", std::move(type));
    setItem(link, "PAGEID", std::move(pageId));
    setItem(link, "LINKFILEID", std::move(fileId));
    setItem(link, "OBJPAGE", std::move(objPage));
    setItem(link, "LINKRECT", "10,20,30,40");
    return link;
}

// Blocks are written first and their returned values collected in the footer items; the footer and
// the tail come last because they refer back to what is already written.
std::string writeLinkNote(const TempFolder& folder, const LinkNoteOptions& options = {}) {
    NoteFileBuilder file;
    file.header("note", kCurrentFileVersion);
    NoteFileBuilder::OffsetItems footer;
    footer.emplace_back("FILE_FEATURE", file.moduleBlock({{"FILE_ID", options.fileId}}));

    // Page 3 has four records, for four outcomes: a target page that is selected, a target page
    // that is not (id2), a target given by number, 7, with no page id, and a record of eight
    // fields instead of nine, which is logged as wrong and left out.
    const std::string page3Links =
        externalLinkInfoText({{"3", "id1", "0", "1", "2", "3", "4", "0", "to page 1"},
                              {"3", "id2", "0", "1", "2", "3", "4", "0", "to page 2"},
                              {"3", "none", "7", "5", "6", "7", "8", "2", "by number"},
                              {"3", "id1", "0", "1", "2", "3", "4", "0"}}) +
        "|";
    const std::string page1Links = externalLinkInfoText({{"1", "none", "5", "0", "0", "9", "9", "2", "one"}});
    // Page 2 is not selected, so the text "never" must not turn up in a result.
    const std::string page2Links = externalLinkInfoText({{"2", "id1", "0", "0", "0", "1", "1", "0", "never"}});
    const std::string links[] = {page1Links, page2Links, page3Links};
    const char* layerSequences[] = {"MAINLAYER,BGLAYER", "MAINLAYER", "BGLAYER,MAINLAYER"};
    for (int page = 1; page <= 3; ++page) {
        // The link text has to be stored before the page module, which holds the returned value as
        // its EXTERNALLINKINFO.
        const std::int32_t linkInfo = file.dataBlock(links[page - 1]);
        footer.emplace_back("PAGE" + std::to_string(page),
                            file.moduleBlock({{"LAYERSEQ", layerSequences[page - 1]},
                                              {"PAGEID", "id" + std::to_string(page)},
                                              {"EXTERNALLINKINFO", std::to_string(linkInfo)}}));
    }
    if (options.outgoingOnPage2Only) {
        footer.emplace_back(iw::test::linkOutKey(2, 10, 1, 1, 1), file.linkBlock(outgoingLink("4", "none", "none", "0"), ""));
    } else if (options.outgoingLinks) {
        // Stored out of key order: the reader orders them.
        TextItems web = outgoingLink("4", "none", "none", "0");
        setItem(web, "FULLTEXT", iw::test::base64Text("https://example.test"));
        footer.emplace_back(iw::test::linkOutKey(3, 10, 1, 1, 1), file.linkBlock(web, ""));
        footer.emplace_back(iw::test::linkOutKey(1, 10, 1, 1, 1),
                            file.linkBlock(outgoingLink("0", "id3", options.fileId, "0"), ""));
        // Type 5 is neither an internal nor a web link. The reader drops it but still counts it,
        // which gives the next link on page 1 the number 3.
        footer.emplace_back(iw::test::linkOutKey(1, 20, 1, 1, 1),
                            file.linkBlock(outgoingLink("5", "id3", options.fileId, "0"), ""));
        TextItems other = outgoingLink("0", "idX", "F-9", "4");
        setItem(other, "LINKFILE", iw::test::base64Text("/notes/other.note"));
        setItem(other, "FONTPATH", iw::test::base64Text("/fonts/a.ttf"));
        setItem(other, "FONTSIZE", "10.5");
        footer.emplace_back(iw::test::linkOutKey(1, 30, 1, 1, 1), file.linkBlock(other, ""));
        // A link on the unselected page 2, which must be missing from the export.
        footer.emplace_back(iw::test::linkOutKey(2, 10, 1, 1, 1), file.linkBlock(outgoingLink("4", "none", "none", "0"), ""));
    }
    file.tail("tail", file.footer(footer));
    const std::string path = folder.file("links.note");
    file.writeFile(path);
    return path;
}

TEST(ExternalLinksForExport, SelectedBackgroundPagesInSelectionPositions) {
    TempFolder folder;
    const std::string path = writeLinkNote(folder);
    std::vector<IwExternalLinkInfo> links;
    LogCapture log;
    ASSERT_EQ(IwFileLoad().getExternalLinkInfoForExportImpl(path, kSelection, links), 0);

    // The last two numbers are the position of the link's own page and its destination. Page 3 is
    // at position 0, and id1 is page 1, at position 1. With the page id "none" the stored number
    // is the destination, hence 7 below and 5 for the link from page 1.
    IwExternalLinkInfo toPage1{3, "id1", "to page 1", 0, 0, 1, 2, 3, 4, 0, 1};
    IwExternalLinkInfo byNumber{3, "none", "by number", 7, 2, 5, 6, 7, 8, 0, 7};
    IwExternalLinkInfo fromPage1{1, "none", "one", 5, 2, 0, 0, 9, 9, 1, 5};
    // The links follow the selection, page 3 before page 1, and the link to id2 is gone because
    // its target is not exported.
    EXPECT_THAT(links, ElementsAre(toPage1, byNumber, fromPage1));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("wrong sExternalLinkInfo"));
}

TEST(OutgoingLinksForExport, KeyOrderSequenceAndPositions) {
    TempFolder folder;
    const std::string path = writeLinkNote(folder);
    std::vector<IwLinkExportInfo> links;
    LogCapture log;
    // A dropped link is no failure: the call still returns 0 and notes the drop at info level.
    ASSERT_EQ(IwFileLoad().loadNoteLinkOListForExportImpl(path, kSelection, links), 0);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("neither internal link nor web link"));
    // Five links are stored; the type-5 one and the one on page 2 fall away.
    ASSERT_EQ(links.size(), 3u);

    // Unlike the external links, these come in key order, so page 1 precedes page 3 although the
    // selection names 3 first. The ordinal runs through the whole result, while linkNumber counts
    // within a page.
    const IwLinkExportInfo& sameFile = links[0];
    EXPECT_EQ(sameFile.page, 1);
    EXPECT_EQ(sameFile.ordinal, 1);
    EXPECT_EQ(sameFile.pagePosition, 1);
    EXPECT_EQ(sameFile.linkNumber, 1);
    EXPECT_EQ(sameFile.destPageNum, 0);  // id3 is first in the selection
    EXPECT_EQ(sameFile.x, 10);
    EXPECT_EQ(sameFile.height, 40);
    EXPECT_EQ(sameFile.filePath, "none");

    const IwLinkExportInfo& otherFile = links[1];
    EXPECT_EQ(otherFile.ordinal, 2);
    EXPECT_EQ(otherFile.linkNumber, 3);  // the dropped type-5 link still counts on its page
    // The target lies in another file, F-9, so the selection says nothing about it and the stored
    // OBJPAGE is used.
    EXPECT_EQ(otherFile.destPageNum, 4);
    EXPECT_EQ(otherFile.filePath, "/notes/other.note");
    EXPECT_EQ(otherFile.fontPath, "/fonts/a.ttf");
    EXPECT_EQ(otherFile.fontSize, 10.5f);
    EXPECT_EQ(otherFile.showText, "none");

    const IwLinkExportInfo& web = links[2];
    EXPECT_EQ(web.page, 3);
    EXPECT_EQ(web.ordinal, 3);
    // Page 3 comes first in the selection, hence position 0. Its linkNumber starts again at 1
    // while the ordinal goes on to 3.
    EXPECT_EQ(web.pagePosition, 0);
    EXPECT_EQ(web.linkNumber, 1);
    EXPECT_EQ(web.type, 4);
    EXPECT_EQ(web.fullText, "https://example.test");
}

TEST(OutgoingLinksForExport, Refusals) {
    struct Row {
        const char* name;
        LinkNoteOptions options;
        std::int32_t code;
        const char* line;
    };
    // Having no outgoing link at all (5) is told apart from having some on unselected pages (4).
    // An unset file id is refused with 17 even though the note has links that could be exported.
    const Row rows[] = {
        {"no outgoing link", {.outgoingLinks = false}, 5, "no linko exist"},
        {"all on unselected pages", {.outgoingOnPage2Only = true}, 4, "No LinkO"},
        {"file id not set", {.fileId = "none"}, 17, "fileid not set, error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string path = writeLinkNote(folder, row.options);
        std::vector<IwLinkExportInfo> links;
        LogCapture log;
        EXPECT_EQ(IwFileLoad().loadNoteLinkOListForExportImpl(path, kSelection, links), row.code);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(row.line));
        // A refusal leaves the caller's list empty, with no partial result.
        EXPECT_THAT(links, IsEmpty());
    }
}

}  // namespace
}  // namespace notecore
