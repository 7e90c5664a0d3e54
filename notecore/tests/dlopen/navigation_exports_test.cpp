// The query, navigation and recognition exports through the loaded library, on the fixture
// notes of note_fixture/navigation_notes.h.

#include "loaded_library.h"
#include "log_capture/log_capture.h"
#include "note_fixture/navigation_notes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using iw::test::LogCapture;
using iw::test::NavNote;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// A malloc'd text as the caller sees it; "(null)" for none. The text is freed.
std::string taken(char* text) {
    // Building a std::string from a null pointer is undefined, so null gets a text of its own. The
    // rows below can then tell a null return from an empty text.
    if (text == nullptr) return "(null)";
    std::string copy = text;
    // The copy has to be made before this, since the caller owns the returned block and it is gone
    // afterwards.
    std::free(text);
    return copy;
}

// googletest builds a new fixture object for each test, so every test works on its own folder and
// its own freshly written pair of notes. Nothing a test does to a note can reach the next one.
class NavigationExports : public notecore::test::LoadedLibrary {
protected:
    void SetUp() override {
        destination_ = folder_.file("dest.note");
        nav_ = folder_.file("nav.note");
        // The destination note and its path come first because writeNavNote takes them in through
        // ids_. The link tests later expect the link's file path to equal destination_ and its
        // file id to equal destinationFileId.
        iw::test::writeDestinationNote(destination_, ids_.destinationFileId);
        ids_.destinationPath = destination_;
        iw::test::writeNavNote(nav_, ids_);
    }

    TempFolder folder_;
    // Holds the ids that the fixture notes are written with, so that tests compare against these
    // fields and not against repeated literals.
    NavNote ids_;
    std::string nav_;
    // Serves twice: as the target of a link in nav_, and as the note in which the queried values
    // are unset.
    std::string destination_;
};

// Drives the simple queries from one table. The rows pin down what each export answers for an
// empty path, a missing file and an unset value, because those answers differ between exports and
// callers can tell the cases apart by them.
TEST_F(NavigationExports, FileAndPageQueries) {
    const std::string missing = folder_.file("missing.note");
    const std::string plover = folder_.file("plover.note");
    const std::string heron = folder_.file("heron.note");
    const std::string noId = folder_.file("noid.note");
    const std::string text = folder_.file("notes.txt");
    const std::string older = folder_.file("older.note");
    // The arguments after the version are the header entries and then one list of entries per
    // page, so this note has a single page with no entries.
    iw::test::writeSimpleNote(plover, "IW_FILE_VER_20260016", {{"APPLY_EQUIPMENT", "PLOVER"}}, {{}});
    iw::test::writeSimpleNote(heron, "IW_FILE_VER_20260016", {{"APPLY_EQUIPMENT", "HERON"}}, {{}});
    // A stored id of "none" has to come back as an empty text, as the "file id none" row expects.
    iw::test::writeSimpleNote(noId, "IW_FILE_VER_20260016", {{"FILE_ID", "none"}}, {{}});
    // The page does store 1090, yet the desktop query is expected to answer 1000 for this note. In
    // nav_, with the newer version text, the same stored value comes back as 1090.
    iw::test::writeSimpleNote(older, "IW_FILE_VER_20230014", {}, {{{"ORIENTATION", "1090"}}});
    iw::test::NoteFileBuilder textFile;
    // The length matters: the version query has enough bytes to read and must turn the file down
    // by what they say, not because the file is too short.
    textFile.rawBytes("plain text, long enough for a header");
    textFile.writeFile(text);

    // Turns numbers into text so that rows with text and rows with numbers share one call type and
    // one comparison.
    const auto number = [](std::int32_t value) { return std::to_string(value); };
    const auto fileId = NOTECORE_EXPORT(fetchFileId);
    const auto language = NOTECORE_EXPORT(fetchFileRecognLanguage);
    const auto recognType = NOTECORE_EXPORT(fetchFileRecognType);
    const auto lastPage = NOTECORE_EXPORT(fetchFinalyOperatePage);
    const auto pageId = NOTECORE_EXPORT(fetchPageId);
    const auto device = NOTECORE_EXPORT(getFileCreateDevice);
    const auto version = NOTECORE_EXPORT(getNoteVersion);
    const auto pages = NOTECORE_EXPORT(host_fetchTotalPageNumOfNote);
    const auto dirty = NOTECORE_EXPORT(fetchFileDirtyPages);
    const auto orientation = NOTECORE_EXPORT(fetchPageOrientation);
    const auto desktopOrientation = NOTECORE_EXPORT(loadNotePageOrientationForPC);
    const auto highlight = NOTECORE_EXPORT(loadHighlightinfo);

    struct Row {
        const char* name;
        // The call is deferred until the loop runs it, so a mismatch is reported with the row's
        // name. The lambdas capture by reference and must not outlive the exports and paths
        // declared above.
        std::function<std::string()> call;
        std::string expected;
    };
    // Neighbouring rows look alike but differ on purpose. The language is null for an empty path
    // but "none" for a missing file, the type is -1 for a missing file but 0 when unset, and the
    // last page is 1 for a missing file but 0 when unset. For page 9, which nav_ lacks, one
    // orientation query gives -1 and the desktop one 1000.
    const std::vector<Row> rows = {
        {"file id", [&] { return taken(fileId(nav_.c_str())); }, ids_.fileId},
        {"file id none", [&] { return taken(fileId(noId.c_str())); }, ""},
        {"file id empty path", [&] { return taken(fileId("")); }, ""},
        {"file id missing", [&] { return taken(fileId(missing.c_str())); }, ""},
        {"language", [&] { return taken(language(nav_.c_str())); }, "de_DE"},
        {"language empty path", [&] { return taken(language("")); }, "(null)"},
        {"language missing", [&] { return taken(language(missing.c_str())); }, "none"},
        {"language unset", [&] { return taken(language(destination_.c_str())); }, "none"},
        {"type", [&] { return number(recognType(nav_.c_str())); }, "1"},
        {"type empty path", [&] { return number(recognType("")); }, "-1"},
        {"type missing", [&] { return number(recognType(missing.c_str())); }, "-1"},
        {"type unset", [&] { return number(recognType(destination_.c_str())); }, "0"},
        {"last page", [&] { return number(lastPage(nav_.c_str())); }, "3"},
        {"last page empty path", [&] { return number(lastPage("")); }, "1"},
        {"last page missing", [&] { return number(lastPage(missing.c_str())); }, "1"},
        {"last page unset", [&] { return number(lastPage(destination_.c_str())); }, "0"},
        {"page id", [&] { return taken(pageId(nav_.c_str(), 2)); }, "P2"},
        {"page id unset", [&] { return taken(pageId(nav_.c_str(), 1)); }, ""},
        {"device", [&] { return number(device(nav_.c_str())); }, "3"},
        {"device plover", [&] { return number(device(plover.c_str())); }, "4"},
        {"device none", [&] { return number(device(destination_.c_str())); }, "4"},
        {"device heron", [&] { return number(device(heron.c_str())); }, "5"},
        {"device missing", [&] { return number(device(missing.c_str())); }, "-1"},
        {"version", [&] { return taken(version(nav_.c_str())); }, "IW_FILE_VER_20260016"},
        {"version text file", [&] { return taken(version(text.c_str())); }, ""},
        {"pages", [&] { return number(pages(nav_.c_str())); }, "4"},
        {"pages empty path", [&] { return number(pages("")); }, "-1"},
        {"pages missing", [&] { return number(pages(missing.c_str())); }, "-1"},
        {"dirty", [&] { return number(dirty(nav_.c_str())); }, "7"},
        {"dirty unset", [&] { return number(dirty(destination_.c_str())); }, "0"},
        {"orientation", [&] { return number(orientation(nav_.c_str(), 4)); }, "1090"},
        {"orientation no page", [&] { return number(orientation(nav_.c_str(), 9)); }, "-1"},
        {"desktop orientation", [&] { return number(desktopOrientation(nav_.c_str(), 4)); }, "1090"},
        {"desktop orientation older", [&] { return number(desktopOrientation(older.c_str(), 1)); }, "1000"},
        {"desktop orientation no page", [&] { return number(desktopOrientation(nav_.c_str(), 9)); }, "1000"},
        {"highlight", [&] { return taken(highlight(nav_.c_str())); }, "hello highlight"},
        {"highlight unset", [&] { return taken(highlight(destination_.c_str())); }, "none"},
    };
    // EXPECT and not ASSERT, so that one wrong row does not hide the rows after it.
    for (const Row& row : rows) EXPECT_EQ(row.call(), row.expected) << row.name;
}

// Covers the exports that answer with page lists or page numbers: the pages of a mark file,
// orientations for chosen pages, and the search for a page by its id.
TEST_F(NavigationExports, PageListsAndPageIds) {
    const std::string mark = folder_.file("pages.mark");
    iw::test::NoteFileBuilder markFile;
    markFile.header("mark", "IW_FILE_VER_20260016");
    const std::int32_t feature = markFile.moduleBlock({{"FILE_TYPE", "MARK"}});
    // One block stands in for all three pages. The page numbers come from the footer keys, so
    // PAGE10, PAGE2 and PAGE7 give 10, 2 and 7 although they point at the same place.
    const std::int32_t page = markFile.moduleBlock({{"PAGEID", "m"}});
    markFile.tail("tail", markFile.footer({{"FILE_FEATURE", feature}, {"PAGE10", page}, {"PAGE2", page}, {"PAGE7", page}}));
    markFile.writeFile(mark);
    const IntArray markPages = NOTECORE_EXPORT(fetchPagesOfMark)(mark.c_str());
    // ASSERT, because the next line reads three items and would run past the array if the count
    // were smaller.
    ASSERT_EQ(markPages.count, 3);
    // The result is in numeric order. The footer lists 10, 2, 7, and sorting the keys as text
    // would put PAGE10 first, so neither of those orders passes.
    EXPECT_THAT(std::vector<int>(markPages.items, markPages.items + 3), ElementsAre(2, 7, 10));
    std::free(markPages.items);

    const auto orientations = NOTECORE_EXPORT(fetchPagesOrientation);
    // Deliberately not ascending: the answer has to follow the order of the request, page 4 first
    // and page 1 second.
    std::int32_t listed[] = {4, 1};
    const PageOriInfoList both = orientations(nav_.c_str(), {listed, 2});
    ASSERT_EQ(both.count, 2);
    EXPECT_EQ(both.items[0].page, 4);
    EXPECT_EQ(both.items[0].orientation, 1090);
    EXPECT_EQ(both.items[1].page, 1);
    EXPECT_EQ(both.items[1].orientation, 1000);
    std::free(both.items);
    // A count of 0 with a valid pointer and a null pointer with a count of 3 both mean an empty
    // request. The answer then has null items, which leaves nothing to free.
    for (const IntArray empty : {IntArray{listed, 0}, IntArray{nullptr, 3}}) {
        const PageOriInfoList none = orientations(nav_.c_str(), empty);
        EXPECT_EQ(none.count, 0);
        EXPECT_EQ(none.items, nullptr);
    }

    const std::string ids = folder_.file("ids.note");
    // Pages 2 and 3 share the id "b", so the page number passed to the search decides which of
    // them is found.
    iw::test::writeSimpleNote(ids, "IW_FILE_VER_20260016", {}, {{{"PAGEID", "a"}}, {{"PAGEID", "b"}}, {{"PAGEID", "b"}}});
    const auto create = NOTECORE_EXPORT(createInkWardenNote);
    const auto pageOf = NOTECORE_EXPORT(fetchPagenumByPageid);
    const std::int64_t context = create();
    // With the number 2 the search answers page 2, with the number 1 it answers page 3, not the
    // nearer page 2. An id that no page has gives 0, which is no valid page since pages count from
    // 1.
    EXPECT_EQ(pageOf(ids.c_str(), "b", 2, context), 2);
    EXPECT_EQ(pageOf(ids.c_str(), "b", 1, context), 3);
    EXPECT_EQ(pageOf(ids.c_str(), "a", 0, context), 1);
    EXPECT_EQ(pageOf(ids.c_str(), "z", 1, context), 0);
    // From here on the handle is a plain number that the library no longer knows.
    NOTECORE_EXPORT(freeCommon)(context);
    // Capture starts after the successful searches, so the exact match below sees the lines of the
    // one call with the released handle.
    LogCapture log;
    // The id "a" does exist on page 1, so the 0 comes from the unknown handle and not from a
    // failed search.
    EXPECT_EQ(pageOf(ids.c_str(), "a", 1, context), 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR),
                ElementsAre("fetchPagenumByPageid unknown context handle:" + std::to_string(context)));
    // A negative match also passes when the text is merely spelled differently, so this text has
    // to stay letter for letter what the library writes.
    EXPECT_THAT(allMessages(log), Not(Contains("stop seach pageid")));
}

// Checks the two lists of a whole note, including what comes back when there is nothing to list
// and when an entry is unusable.
TEST_F(NavigationExports, TitlesAndKeywords) {
    const TitleList titles = NOTECORE_EXPORT(loadNoteTitleList)(nav_.c_str());
    ASSERT_EQ(titles.count, 3);
    // The columns follow the initializer in the loop: x, y, width, height, page, num, index,
    // pageseq, style. The sixth runs on through the note and does not restart per page, so the two
    // titles on page 2 carry 2 and 3.
    const std::vector<std::vector<int>> expected = {{10, 20, 30, 40, 1, 1, 0, 0, 1000001},
                                                    {50, 60, 70, 80, 2, 2, 0, 0, 1000002},
                                                    {90, 100, 110, 120, 2, 3, 0, 0, 1000000}};
    for (int at = 0; at < 3; ++at) {
        const TitleItem& item = titles.items[at];
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.width, item.height, item.page, item.num, item.index,
                                    item.pageseq, item.style}),
                  expected[at]);
    }
    std::free(titles.items);

    LogCapture log;
    // A note without titles is no failure: the list is empty with null items, and an information
    // line says so even without debug lines.
    const TitleList none = NOTECORE_EXPORT(loadNoteTitleList)(destination_.c_str());
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.items, nullptr);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("no title exist."));

    const CKeywordList keywords = NOTECORE_EXPORT(loadNoteKeywordList)(nav_.c_str());
    ASSERT_EQ(keywords.count, 1);
    EXPECT_STREQ(keywords.items[0].keyword, "abc");
    EXPECT_EQ(keywords.items[0].page, 1);
    EXPECT_EQ(keywords.items[0].index, 1);
    // Each keyword text is a block of its own and is freed before the array, which holds the only
    // pointer to it.
    std::free(keywords.items[0].keyword);
    std::free(keywords.items);
    // A keyword without content is left out with a warning, which is why the list above holds one
    // item.
    EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains("keyword has no content."));
}

// Frees the seven texts of one link and nothing else. An array that the link sits in stays with
// the caller, and free accepts a null text, so unset fields need no check.
void freeLink(const CLinkInfo& link) {
    for (char* text : {link.linkTimestamp, link.filePath, link.fileId, link.pageId, link.fontPath, link.fullText,
                       link.showText})
        std::free(text);
}

// Follows links by page and number. The fixture's page 3 has two outgoing links, one into the
// destination note and one to the web, and one incoming link.
TEST_F(NavigationExports, PageLinks) {
    const auto linkCount = NOTECORE_EXPORT(fetchPageLinkNum);
    // The last argument is the direction: 0 counts the links that leave the page, 1 those that
    // lead to it.
    EXPECT_EQ(linkCount(nav_.c_str(), 3, 0), 2);
    EXPECT_EQ(linkCount(nav_.c_str(), 3, 1), 1);
    EXPECT_EQ(linkCount("", 3, 0), 0);

    const auto linkInfo = NOTECORE_EXPORT(loadPageLinkInfo);
    // Links are numbered from 1 within the page, so the arguments are page 3, link 1, direction 0.
    const CLinkInfo intoNote = linkInfo(nav_.c_str(), 3, 1, 0);
    EXPECT_EQ(intoNote.status, 0);
    EXPECT_EQ((std::vector<int>{intoNote.x, intoNote.y, intoNote.width, intoNote.height}), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(intoNote.page, 3);
    EXPECT_EQ(intoNote.number, 1);
    EXPECT_EQ(intoNote.style, 1000000);
    EXPECT_EQ(intoNote.direction, 0);
    EXPECT_EQ(intoNote.type, 0);
    EXPECT_STREQ(intoNote.linkTimestamp, "20261221120000");
    // With a std::string on one side the comparison is by content. Two char pointers would be
    // compared by address, which is why the literals elsewhere use EXPECT_STREQ.
    EXPECT_EQ(intoNote.filePath, destination_);
    EXPECT_EQ(intoNote.fileId, ids_.destinationFileId);
    EXPECT_STREQ(intoNote.pageId, "PD3");
    EXPECT_EQ(intoNote.destPageNum, 1);
    EXPECT_FLOAT_EQ(intoNote.textSize, 12.5F);
    EXPECT_STREQ(intoNote.fontPath, "none");
    EXPECT_STREQ(intoNote.showText, "see there");
    // The fixture makes the two page numbers differ, 1 in destPageNum and 3 here, so that swapping
    // them is noticed. This one agrees with the page id "PD3".
    EXPECT_EQ(intoNote.newDestPageNum, 3);
    freeLink(intoNote);

    const CLinkInfo web = linkInfo(nav_.c_str(), 3, 2, 0);
    EXPECT_EQ(web.type, 4);
    EXPECT_STREQ(web.fullText, "none");
    // A web link has no page in a note to look up, so the number stays 0.
    EXPECT_EQ(web.newDestPageNum, 0);
    freeLink(web);

    // The direction is handed back in the result but does not choose the link here, unlike in the
    // count above, where it changes the answer.
    const CLinkInfo incomingFlag = linkInfo(nav_.c_str(), 3, 1, 1);
    EXPECT_EQ(incomingFlag.direction, 1);
    EXPECT_STREQ(incomingFlag.pageId, "PD3") << "still the outgoing link";
    freeLink(incomingFlag);

    // Page 3 has two outgoing links, so number 3 does not exist. The status is then -1, all
    // numbers are 0 and all texts null, so freeLink is not needed.
    const CLinkInfo failed = linkInfo(nav_.c_str(), 3, 3, 0);
    EXPECT_EQ(failed.status, -1);
    EXPECT_THAT((std::vector<int>{failed.x, failed.y, failed.width, failed.height, failed.page, failed.number,
                                  failed.pagePosition, failed.pageLinkNumber, failed.style, failed.direction,
                                  failed.type, failed.destPageNum, failed.newDestPageNum}),
                testing::Each(0));
    EXPECT_EQ(failed.textSize, 0.0F);
    // The element type is const char*, so Each(nullptr) tests the pointers themselves and does not
    // read through them.
    EXPECT_THAT((std::vector<const char*>{failed.linkTimestamp, failed.filePath, failed.fileId, failed.pageId,
                                          failed.fontPath, failed.fullText, failed.showText}),
                testing::Each(nullptr));
}

// Covers links to outside the note, the link list for an export of chosen pages, and the search
// for five-star marks.
TEST_F(NavigationExports, ExternalLinksAndFiveStars) {
    const auto external = NOTECORE_EXPORT(getExternalLinkInfo);
    const ExternalLinkList page1 = external(nav_.c_str(), 1);
    ASSERT_EQ(page1.count, 2);
    EXPECT_EQ(page1.items[0].type, 2);
    EXPECT_STREQ(page1.items[0].url, "https://a.test");
    // In order: page 1, destination page 4, the rectangle 5, 6, 7, 8, then index 0 and objPage 0.
    EXPECT_EQ((std::vector<int>{page1.items[0].pageNum, page1.items[0].destPageNum, page1.items[0].x, page1.items[0].y,
                                page1.items[0].width, page1.items[0].height, page1.items[0].index,
                                page1.items[0].objPage}),
              (std::vector<int>{1, 4, 5, 6, 7, 8, 0, 0}));
    EXPECT_STREQ(page1.items[0].destPageId, "none");
    EXPECT_STREQ(page1.items[1].url, "second");
    // Each item owns two texts. They go first, because the array that is freed last holds the
    // pointers to them.
    const auto freeLinks = [](const ExternalLinkList& list) {
        for (int at = 0; at < list.count; ++at) {
            std::free(list.items[at].destPageId);
            std::free(list.items[at].url);
        }
        std::free(list.items);
    };
    freeLinks(page1);

    LogCapture log;
    // The malformed entry on page 4 costs the whole answer: an error line and an empty list with
    // null items.
    const ExternalLinkList page4 = external(nav_.c_str(), 4);
    EXPECT_EQ(page4.count, 0);
    EXPECT_EQ(page4.items, nullptr);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("wrong sExternalLinkInfo"));

    // Page 3 comes before page 1 to show that the chosen order is kept. The same array serves the
    // link list further down, where a count of 1 selects page 3 alone.
    std::int32_t listed[] = {3, 1};
    const ExternalLinkList chosen = NOTECORE_EXPORT(getExternalLinkInfoForExport)(nav_.c_str(), {listed, 2});
    ASSERT_EQ(chosen.count, 3) << "page 3's link to P2 is left out";
    EXPECT_STREQ(chosen.items[0].url, "web");
    EXPECT_EQ(chosen.items[0].index, 0);
    EXPECT_EQ(chosen.items[0].objPage, 9);
    EXPECT_STREQ(chosen.items[1].url, "https://a.test");
    // The index runs on over all chosen pages. This link had index 0 when page 1 was asked for
    // alone and has 1 here, behind page 3's link.
    EXPECT_EQ(chosen.items[1].index, 1);
    EXPECT_STREQ(chosen.items[2].url, "second");
    freeLinks(chosen);

    const auto exportLinks = NOTECORE_EXPORT(loadNoteLinkOListForExport);
    // This export takes the pages as a bare pointer and a count, not as one struct, so both ways
    // of saying "no pages" are tried.
    const LinkeList noPages = exportLinks(nav_.c_str(), listed, 0);
    EXPECT_EQ(noPages.count, 0);
    EXPECT_EQ(noPages.items, nullptr);
    EXPECT_EQ(exportLinks(nav_.c_str(), nullptr, 2).count, 0) << "a null array is an empty list";
    const LinkeList page3 = exportLinks(nav_.c_str(), listed, 1);
    ASSERT_EQ(page3.count, 2);
    const CLinkInfo& intoNote = page3.items[0];
    // In order: status, page, number, pagePosition, pageLinkNumber, type, destPageNum,
    // newDestPageNum. The last is 0 here, while loadPageLinkInfo gives 3 for the same link.
    EXPECT_EQ((std::vector<int>{intoNote.status, intoNote.page, intoNote.number, intoNote.pagePosition,
                                intoNote.pageLinkNumber, intoNote.type, intoNote.destPageNum, intoNote.newDestPageNum}),
              (std::vector<int>{0, 3, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(intoNote.filePath, destination_);
    EXPECT_STREQ(page3.items[1].fullText, "none");
    EXPECT_EQ((std::vector<int>{page3.items[1].number, page3.items[1].pageLinkNumber, page3.items[1].type}),
              (std::vector<int>{2, 2, 4}));
    // The texts of each link first, then the array that holds the links.
    for (int at = 0; at < page3.count; ++at) freeLink(page3.items[at]);
    std::free(page3.items);

    const auto fiveStars = NOTECORE_EXPORT(searchFiveStars);
    // The result reuses the page and orientation list, so a caller learns for pages 2 and 4 both
    // that they carry a mark and how they are turned.
    const PageOriInfoList stars = fiveStars(nav_.c_str());
    ASSERT_EQ(stars.count, 2);
    EXPECT_EQ(stars.items[0].page, 2);
    EXPECT_EQ(stars.items[0].orientation, 1000);
    EXPECT_EQ(stars.items[1].page, 4);
    EXPECT_EQ(stars.items[1].orientation, 1090);
    std::free(stars.items);
    EXPECT_EQ(fiveStars(folder_.file("missing.note").c_str()).count, 0);
}

// The three recognition queries take a page id and a page number together. These checks fix which
// of the two decides.
TEST_F(NavigationExports, RecognitionValuesByPageId) {
    const auto text = NOTECORE_EXPORT(fetchPageRecognText);
    const auto status = NOTECORE_EXPORT(fetchPageRecognStatus);
    const auto language = NOTECORE_EXPORT(fetchPageRecognLanguage);
    EXPECT_EQ(taken(text(nav_.c_str(), "P2", 4)), "Hallo Welt") << "the id wins over the page number";
    EXPECT_EQ(status(nav_.c_str(), "P2", 4), 2);
    // Page number 0 is not a page at all, yet the known id is enough.
    EXPECT_EQ(taken(language(nav_.c_str(), "P2", 0)), "de_DE");

    LogCapture log;
    // Page 2 exists, but an id that is not found does not fall back to the number. Each query has
    // its own answer for this, null, -1 and "none", and each writes one error line.
    EXPECT_EQ(taken(text(nav_.c_str(), "PX", 2)), "(null)");
    EXPECT_EQ(status(nav_.c_str(), "PX", 2), -1);
    EXPECT_EQ(taken(language(nav_.c_str(), "PX", 2)), "none");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("pageid error", "pageid error", "pageid error"));

    // Drops the three lines above, so that the next check sees this call alone.
    log.clear();
    // Here the id is known but the page has no recognized text. The caller gets null as for an
    // unknown id, and the log line is what separates the two cases.
    EXPECT_EQ(taken(text(nav_.c_str(), "P3", 3)), "(null)");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("recogntext empty"));
}

// The Begin and End lines of each export: with or without the elapsed time, or none at all.
// The read-only queries write theirs, and every other progress line, as debug lines only.
TEST_F(NavigationExports, BeginAndEndLinesPerExport) {
    const std::string missing = folder_.file("missing.note");
    const auto create = NOTECORE_EXPORT(createInkWardenNote);
    // Needed by the row that searches a page by id. It is released at the end of the test, because
    // the rows use it by reference while they run.
    const std::int64_t context = create();
    using Lines = testing::Matcher<std::vector<std::string>>;
    // The elapsed time changes from run to run, so it is matched by a pattern that also allows an
    // exponent such as 1.2e-05. Exports that end in a bare "cost time:" are matched exactly
    // instead.
    const auto timedEnd = [](const std::string& name) {
        return testing::MatchesRegex(name + " End\\./+ cost time:[0-9.e+-]+");
    };
    struct Row {
        const char* name;
        std::function<void()> call;
        // A matcher type and not a list of texts, so a row can hold exact lines, patterns or
        // IsEmpty.
        Lines lines;
        // Set for the exports whose lines appear with debug lines on and vanish without them. The
        // loop runs these a second time to prove the latter.
        bool query = false;
    };
    // A call that gives up early leaves a Begin without an End, as for the empty path, the missing
    // file and the page without strokes. The logged name can differ from the export's:
    // host_fetchTotalPageNumOfNote writes fetchTotalPageNumOfNote, and fetchPageRecognStatus
    // writes fetchRecognStatus.
    const std::vector<Row> rows = {
        {"last page", [&] { NOTECORE_EXPORT(fetchFinalyOperatePage)(nav_.c_str()); },
         ElementsAre("fetchFinalyOperatePage Begin.//////////", "fetchFinalyOperatePage End.////////// cost time:")},
        {"last page empty path", [&] { NOTECORE_EXPORT(fetchFinalyOperatePage)(""); },
         ElementsAre("fetchFinalyOperatePage Begin.//////////")},
        {"pages", [&] { NOTECORE_EXPORT(host_fetchTotalPageNumOfNote)(nav_.c_str()); },
         ElementsAre("fetchTotalPageNumOfNote Begin.//////////", "fetchTotalPageNumOfNote End.////////// cost time:"), true},
        {"dirty", [&] { NOTECORE_EXPORT(fetchFileDirtyPages)(nav_.c_str()); },
         ElementsAre("fetchFileDirtyPages Begin.//////////", timedEnd("fetchFileDirtyPages"))},
        {"dirty missing", [&] { NOTECORE_EXPORT(fetchFileDirtyPages)(missing.c_str()); },
         ElementsAre("fetchFileDirtyPages Begin.//////////")},
        {"recognition type", [&] { NOTECORE_EXPORT(fetchFileRecognType)(nav_.c_str()); },
         ElementsAre("fetchFileRecognType Begin.//////////", timedEnd("fetchFileRecognType")), true},
        {"recognition status", [&] { NOTECORE_EXPORT(fetchPageRecognStatus)(nav_.c_str(), "P2", 2); },
         ElementsAre("fetchRecognStatus Begin.//////////", "fetchRecognStatus End.//////////"), true},
        {"malformed external links", [&] { NOTECORE_EXPORT(getExternalLinkInfo)(nav_.c_str(), 4); },
         ElementsAre("getExternalLinkInfo Begin.//////////")},
        {"page without strokes", [&] { NOTECORE_EXPORT(getRecognDataPointerEventWithFile)(nav_.c_str(), 3, true); },
         ElementsAre("getRecognDataPointerEventWithFile Begin.//////////")},
        {"highlight", [&] { std::free(NOTECORE_EXPORT(loadHighlightinfo)(nav_.c_str())); },
         ElementsAre("loadHighlightinfo End.//////////")},
        {"device", [&] { NOTECORE_EXPORT(getFileCreateDevice)(nav_.c_str()); }, IsEmpty()},
        {"page by id missing file", [&] { NOTECORE_EXPORT(fetchPagenumByPageid)(missing.c_str(), "a", 1, context); },
         ElementsAre("fetchPagenumByPageid Begin.//////////")},
        {"five stars missing file", [&] { NOTECORE_EXPORT(searchFiveStars)(missing.c_str()); },
         ElementsAre("searchFiveStars Begin.//////////"), true},
    };
    for (const Row& row : rows) {
        LogCapture log;
        {
            // Debug lines are on while this object lives. The inner block ends its life before the
            // second call below.
            const iw::test::DebugLines debug;
            row.call();
        }
        std::vector<std::string> frameLines;
        // Keeps the Begin and End lines and drops other progress lines, so a row does not depend
        // on what else the export reports.
        for (const std::string& line : log.messages(google::GLOG_INFO))
            if (line.find(" Begin./") != std::string::npos || line.find(" End./") != std::string::npos)
                frameLines.push_back(line);
        EXPECT_THAT(frameLines, row.lines) << row.name;
        if (!row.query) continue;
        // Without this the lines of the first call would still be there and the emptiness check
        // would fail.
        log.clear();
        row.call();
        EXPECT_THAT(log.messages(google::GLOG_INFO), IsEmpty()) << row.name << " without debug lines";
    }
    LogCapture log;
    NOTECORE_EXPORT(searchFiveStars)(missing.c_str());
    // Error 2 with the system's own wording for a missing file. The exact match also demands that
    // this is the single error line.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("file note exists.errno:2,errmsg:No such file or directory"));
    NOTECORE_EXPORT(freeCommon)(context);
}

// What a file search asks of every note, with no debug lines asked for: not one INFO line, and
// no line for each stroke of a page.
TEST_F(NavigationExports, SearchQueriesWriteNoInfoLine) {
    // No DebugLines object exists in this test, and the capture covers everything from the first
    // query on.
    LogCapture log;
    std::free(NOTECORE_EXPORT(getNoteVersion)(nav_.c_str()));
    NOTECORE_EXPORT(updateCheck)(nav_.c_str());
    NOTECORE_EXPORT(verifyFileUseful)(nav_.c_str());
    std::free(NOTECORE_EXPORT(fetchFileId)(nav_.c_str()));
    NOTECORE_EXPORT(fetchFileRecognType)(nav_.c_str());
    const CKeywordList keywords = NOTECORE_EXPORT(loadNoteKeywordList)(nav_.c_str());
    for (int at = 0; at < keywords.count; ++at) std::free(keywords.items[at].keyword);
    std::free(keywords.items);
    std::free(NOTECORE_EXPORT(searchFiveStars)(nav_.c_str()).items);
    const int pages = NOTECORE_EXPORT(host_fetchTotalPageNumOfNote)(nav_.c_str());
    // With no pages the loop would not run, and the checks below would pass without a single page
    // query having been made.
    ASSERT_GT(pages, 0);
    for (int page = 1; page <= pages; ++page) {
        // Page 1 has no id, so its recognition queries run with an empty text, as they would for a
        // caller that passes the id straight on.
        const std::string id = taken(NOTECORE_EXPORT(fetchPageId)(nav_.c_str(), page));
        NOTECORE_EXPORT(fetchPageRecognStatus)(nav_.c_str(), id.c_str(), page);
        std::free(NOTECORE_EXPORT(fetchPageRecognText)(nav_.c_str(), id.c_str(), page));
        NOTECORE_EXPORT(freeTextBoxInfoList)(NOTECORE_EXPORT(getFilePageTextboxInfo)(nav_.c_str(), page));
    }
    // Checked once at the end, so a line from any one of the queries above is enough to fail.
    EXPECT_THAT(log.messages(google::GLOG_INFO), IsEmpty());
    EXPECT_THAT(log.messages(google::GLOG_WARNING), ElementsAre("keyword has no content."))
        << "no line for each stroke that is no text box";
}

// Copies the events into plain number lists of x, y, phase and id. Two trails then compare by
// value, and a mismatch is printed readably.
std::vector<std::vector<int>> eventsOf(const TrailInfo& trail) {
    std::vector<std::vector<int>> events;
    for (int at = 0; at < trail.eventCount; ++at)
        events.push_back({trail.events[at].x, trail.events[at].y, trail.events[at].phase, trail.events[at].id});
    return events;
}

// Checks how stored strokes become event trails for recognition, on a page whose strokes each
// stand for a special case. The lists are compared before either is freed, since the names and
// events belong to them.
TEST_F(NavigationExports, HandwritingForRecognition) {
    const auto strokes = NOTECORE_EXPORT(getRecognDataPointerEventWithFile);
    const GetTrailsList reduced = strokes(nav_.c_str(), 1, true);
    const GetTrailsList full = strokes(nav_.c_str(), 1, false);

    // Ordinary, 2-point, 1-point, pen 3, pen 9, colour 255, five-star; kind and second code.
    const std::vector<std::vector<int>> expected = {{1, 0, 0}, {2, 0, 0},  {3, 0, 0}, {5, 10, 2},
                                                    {6, 12, 4}, {7, 4, 1}, {8, 1, 0}};
    // The two counts have to be right before the loop, which indexes both lists and the expected
    // rows with one counter. Number 4 is absent from those rows, so trailNum is not the list
    // position plus one: the fourth item carries 5.
    ASSERT_EQ(full.count, static_cast<int>(expected.size()));
    ASSERT_EQ(reduced.count, full.count);
    for (int at = 0; at < full.count; ++at) {
        const TrailInfo& trail = full.items[at];
        EXPECT_EQ((std::vector<int>{trail.trailNum, trail.recognKind, trail.secondCode}), expected[at]);
        // For this page the flag makes no difference: both lists must hold the same events and
        // names.
        EXPECT_EQ(eventsOf(trail), eventsOf(reduced.items[at]));
        EXPECT_STREQ(trail.name, reduced.items[at].name);
        EXPECT_EQ(trail.reserved[0], 0);
    }
    const TrailInfo& ordinary = full.items[0];
    EXPECT_STREQ(ordinary.name, "others");
    EXPECT_EQ((std::vector<int>{ordinary.upLeftPointX, ordinary.upLeftPointY, ordinary.keyPointX, ordinary.keyPointY,
                                ordinary.downRightPointX, ordinary.downRightPointY}),
              (std::vector<int>{100, 200, 150, 250, 300, 400}));
    // The third number is the phase: 0 for the first event, 1 in between, 2 for the last. The
    // fourth is -1 throughout.
    EXPECT_THAT(eventsOf(ordinary), ElementsAre(ElementsAre(100, 100, 0, -1), ElementsAre(110, 105, 1, -1),
                                                ElementsAre(120, 110, 1, -1), ElementsAre(130, 115, 2, -1)));
    // A trail has at least one event of each phase, so short strokes are padded with their last
    // point. Two points become three events here, with (210, 310) twice, and a single point is
    // given three times.
    EXPECT_THAT(eventsOf(full.items[1]), ElementsAre(ElementsAre(200, 300, 0, -1), ElementsAre(210, 310, 1, -1),
                                                     ElementsAre(210, 310, 2, -1)));
    EXPECT_THAT(eventsOf(full.items[2]), ElementsAre(ElementsAre(50, 60, 0, -1), ElementsAre(50, 60, 1, -1),
                                                     ElementsAre(50, 60, 2, -1)));
    EXPECT_STREQ(full.items[6].name, "fiveStarsSignal");
    const auto freeList = NOTECORE_EXPORT(freeTrailsList);
    freeList(full);
    freeList(reduced);
}

// Page 1 holds one valid text box, page 2 one whose SHOWTEXT cannot be read.
TEST_F(NavigationExports, TextBoxes) {
    const auto boxes = NOTECORE_EXPORT(getFilePageTextboxInfo);
    const TextBoxList page1 = boxes(nav_.c_str(), 1);
    ASSERT_EQ(page1.count, 1);
    const TextBoxInfo& box = page1.items[0];
    EXPECT_EQ(box.textSize, 24.0F);
    EXPECT_STREQ(box.firstText, "first");
    EXPECT_STREQ(box.text, "box text");
    EXPECT_STREQ(box.digestData, "digest");
    // The SHOWTEXT values are split over three arrays by position: 1 to 3 as whole numbers, 4 to 6
    // as fractions, 7 to 17 as eleven whole numbers.
    EXPECT_THAT(box.showText1To3, ElementsAre(1, 2, 3));
    EXPECT_THAT(box.showText4To6, ElementsAre(4.5F, 5.5F, 1.0F));
    EXPECT_THAT(box.showText7To17, ElementsAre(0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 255));
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom, box.lineHeight, box.layer}),
              (std::vector<int>{100, 200, 400, 240, 30, 0}));
    // The reference box points into this list, so the list is released after the last look at it.
    NOTECORE_EXPORT(freeTextBoxInfoList)(page1);

    LogCapture log;
    // The wrong format gives an error line and an empty list with null items, so there is nothing
    // to release.
    const TextBoxList page2 = boxes(nav_.c_str(), 2);
    EXPECT_EQ(page2.count, 0);
    EXPECT_EQ(page2.items, nullptr);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("wrong SHOWTEXT format"));
}

// Turns four-byte colour values into one grey byte per pixel, then tries the arguments that have
// to be refused.
TEST_F(NavigationExports, WriteTrailsIntoAOneByteImage) {
    constexpr int kWidth = 1404;
    constexpr int kHeight = 1872;
    std::vector<std::uint32_t> values(std::size_t{kWidth} * kHeight, 0);
    // The upper three bytes are 100, 200 and 255. The sum is 17605, and dividing by 100 drops the
    // rest. The lowest byte, 0x10, has no part in it.
    values[0] = 0x64C8FF10;  // (30 * 100 + 59 * 200 + 11 * 255) / 100 = 176
    // Index kWidth is the first pixel of the second row, so this also shows that rows follow each
    // other without a gap.
    values[kWidth] = 0xFFFFFFFF;
    // Filled with 7, a value the input does not produce, so that pixel 1 reading 0 proves that
    // zeros are written too and not skipped.
    std::vector<unsigned char> pixels(values.size(), 7);
    CIMAGE image{kWidth, kHeight, kWidth, pixels.data(), 1};
    CIMAGE* imagePointer = &image;
    const auto write = NOTECORE_EXPORT(writeTrails);

    LogCapture log;
    // Debug lines are on for the call, and still none of them may go to standard output.
    testing::internal::CaptureStdout();
    {
        const iw::test::DebugLines debug;
        EXPECT_TRUE(write(values.data(), &imagePointer));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(pixels[0], 176);
    EXPECT_EQ(pixels[kWidth], 255);
    EXPECT_EQ(pixels[1], 0);
    const std::vector<std::string> lines = log.messages(google::GLOG_INFO);
    ASSERT_EQ(lines.size(), 1U);
    // rfind with position 0 can match at the start alone, so this tests the beginning of the line
    // and leaves the rest open.
    EXPECT_EQ(lines[0].rfind("writeTrails pixel:255,0,", 0), 0U);

    // Half the size in both directions. The pixels are valid, so the refusal is due to the size.
    std::vector<unsigned char> small(702 * 936, 7);
    CIMAGE smallImage{702, 936, 702, small.data(), 1};
    CIMAGE* smallPointer = &smallImage;
    CIMAGE* nullImage = nullptr;
    CIMAGE noPixels{kWidth, kHeight, kWidth, nullptr, 1};
    CIMAGE* noPixelsPointer = &noPixels;
    // The successful call changed the image. Refilling it lets the last check show that no refused
    // call wrote a single pixel.
    std::fill(pixels.begin(), pixels.end(), 7);
    EXPECT_FALSE(write(values.data(), &smallPointer));
    // Null is tried at every level in turn: the outer pointer, the image, its pixels and finally
    // the values.
    EXPECT_FALSE(write(values.data(), nullptr));
    EXPECT_FALSE(write(values.data(), &nullImage));
    EXPECT_FALSE(write(values.data(), &noPixelsPointer));
    EXPECT_FALSE(write(nullptr, &imagePointer));
    EXPECT_EQ(std::count(small.begin(), small.end(), 7), static_cast<long>(small.size()));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7), static_cast<long>(pixels.size()));
}

// The host's post entry: every message it gets, copied as the host runtime copies it.
struct PostedMessages {
    // Guards the texts and the counter, because the library may post from another thread than the
    // one that waits.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::int64_t, std::string>> texts;
    // Counts messages that are not texts, so that an unexpected kind is noticed and not silently
    // dropped.
    int others = 0;
};
// Global because the post entry is a plain function pointer and cannot carry a test object.
// Nothing empties it, so another test that posts would have to count from the size it finds.
PostedMessages posted;

// Copies the text before returning, so nothing here depends on how long the message lives.
// Returning true tells the library that the post was accepted.
bool recordPost(int64_t port, const NotecoreHostMessage* message) {
    const std::lock_guard lock(posted.mutex);
    if (message->type == NOTECORE_HOST_MESSAGE_STRING)
        posted.texts.emplace_back(port, message->value.asString);
    else
        ++posted.others;
    posted.arrived.notify_all();
    return true;
}

// Waits for the count of posted texts to reach count; false when it does not within a bound.
bool waitForTexts(std::size_t count) {
    std::unique_lock lock(posted.mutex);
    // The condition is checked before waiting, so a text that arrived earlier is not missed, and
    // again after each wakeup. The lock is let go during the wait, which lets recordPost in.
    return posted.arrived.wait_for(lock, std::chrono::seconds(30), [&] { return posted.texts.size() >= count; });
}

TEST_F(NavigationExports, FileIdAsyncPostsOneTextPerCall) {
    // The pair of nulls ends the table. It is static and so stays valid after the test body ends.
    // The entry is stored as a general function pointer and has to be cast back to its real type
    // before it is called.
    static const NotecoreHostApiEntry entries[] = {
        {NOTECORE_HOST_POST_MESSAGE, reinterpret_cast<void (*)(void)>(&recordPost)},
        {nullptr, nullptr},
    };
    const NotecoreHostApi api{NOTECORE_HOST_API_MAJOR, 0, entries};
    // ASSERT, because without a working post entry the waits below would run out their 30 seconds.
    ASSERT_EQ(NOTECORE_EXPORT(InitHostApiDL)(const_cast<NotecoreHostApi*>(&api)), 0);
    const auto fileIdAsync = NOTECORE_EXPORT(fetchFileIdAsync);

    // The caller overwrites and frees its path as soon as the call returns.
    char* path = static_cast<char*>(std::malloc(nav_.size() + 1));
    std::memcpy(path, nav_.c_str(), nav_.size() + 1);
    EXPECT_EQ(fileIdAsync(41, path), 0);
    // The terminator is left in place, so a late read of the path would find a well-formed but
    // wrong name, and the posted text would no longer match the id.
    std::memset(path, 'x', nav_.size());
    std::free(path);
    ASSERT_TRUE(waitForTexts(1));

    // The path is a temporary that ends with this statement, before the answer is waited for. A
    // missing file still posts a text, an empty one, so the caller is not left waiting.
    EXPECT_EQ(fileIdAsync(42, folder_.file("missing.note").c_str()), 0);
    ASSERT_TRUE(waitForTexts(2));
    // waitForTexts gave the lock back when it returned, so it is taken again for reading. The port
    // tells which call a text answers.
    const std::lock_guard lock(posted.mutex);
    EXPECT_THAT(posted.texts, testing::UnorderedElementsAre(std::pair<std::int64_t, std::string>{41, ids_.fileId},
                                                            std::pair<std::int64_t, std::string>{42, ""}));
    EXPECT_EQ(posted.others, 0);
}

}  // namespace
