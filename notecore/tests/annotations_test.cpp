// Titles, keywords and links: their records, their data blocks and the loaders that find them
// through the footer, on one note that holds three titles, three keywords and three links.

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/annotation_blocks.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/temp_folder.h"
#include "open_descriptors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::RleStreamBuilder;
using iw::test::setItem;
using iw::test::TempFolder;
using iw::test::TextItems;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// 16 pixels that both code tables decode alike.
const std::string kTitlePixels = std::string(10, '\x00') + std::string(6, '\xFE');
// Encoded from the same two runs as kTitlePixels, ten of 0x00 and six of 0xFE, so decoding it must
// give back those 16 bytes. Change the two constants together.
const std::string kTitleBitmap = RleStreamBuilder().run(0x00, 10).run(0xFE, 6).bytes();

struct AnnotationNote {
    NoteFileBuilder file;
    // Key and block offset pairs, held back until writeNote puts them in a footer. FailureCodes
    // relies on this to build a file whose footer was never written.
    NoteFileBuilder::OffsetItems footerItems;
    TextItems fullLink;  // the 19-key block as written
};

// A plain title block with its own rectangle and style. The styles differ between the titles of
// the note, so a test can tell which block a loader picked.
TextItems titleWithRect(const std::string& rect, const std::string& style) {
    TextItems items = iw::test::titleItems();
    setItem(items, "TITLERECT", rect);
    setItem(items, "TITLESTYLE", style);
    return items;
}

// Builds the note in memory up to, but not including, the footer and the tail. Each block call
// appends to the file and returns the offset that its footer entry needs, so the blocks must come
// first. Titles are added out of order on purpose: page 12, then page 3 at y 100, then page 3 at y
// 50.
AnnotationNote annotationNote() {
    AnnotationNote note;
    NoteFileBuilder& file = note.file;
    file.header("note", kCurrentFileVersion);
    auto& footer = note.footerItems;
    footer.emplace_back("FILE_FEATURE", file.moduleBlock({{"FILE_ID", "F-1"}}));
    footer.emplace_back("PAGE1", file.moduleBlock({{"PAGEID", "P1"}}));

    // The key repeats the rectangle in another order: page 12, then y 10, x 1, height 4, width 3
    // for the rectangle "1,10,3,4". Keep both in step when changing one.
    footer.emplace_back(iw::test::titleKey(12, 10, 1, 4, 3),
                        file.titleBlock(titleWithRect("1,10,3,4", "1000012"), kTitleBitmap));
    footer.emplace_back(iw::test::titleKey(3, 100, 5, 8, 7),
                        file.titleBlock(titleWithRect("5,100,7,8", "1000100"), kTitleBitmap));
    footer.emplace_back(iw::test::titleKey(3, 50, 9, 12, 11),
                        file.titleBlock(titleWithRect("9,50,11,12", "1000050"), kTitleBitmap));

    // The page inside the block disagrees with the page in the key, 3 against 5 here and 9 against
    // 7 for the last keyword. The loaders must report the key's page, and the tests expect 5 and
    // 7.
    TextItems keyword = iw::test::keywordItems();
    setItem(keyword, "KEYWORDPAGE", "3");
    // The explicit length of 7 keeps the bytes behind the embedded zero; without it the string
    // would end at "abc". The loaded keyword then reads "abc" while its length stays 7.
    footer.emplace_back(iw::test::keywordKey(5, 10), file.keywordBlock(keyword, std::string("abc\0def", 7)));
    footer.emplace_back(iw::test::keywordKey(5, 20), file.keywordBlock(iw::test::keywordItems(), ""));
    setItem(keyword, "KEYWORDPAGE", "9");
    footer.emplace_back(iw::test::keywordKey(7, 0), file.keywordBlock(keyword, "seven"));

    note.fullLink = iw::test::linkItems();
    setItem(note.fullLink, "LINKTIMESTAMP", "20260101");
    setItem(note.fullLink, "LINKRECT", "1,2,3,4");
    setItem(note.fullLink, "LINKFILE", iw::test::base64Text("/notes/b.note"));
    setItem(note.fullLink, "FONTSIZE", "12.000000");
    setItem(note.fullLink, "ANTI", "0");
    setItem(note.fullLink, "BOLD", "0");
    setItem(note.fullLink, "ITALIC", "1");
    const std::int32_t fullLink = file.linkBlock(note.fullLink, kTitleBitmap);
    // The bitmap block, a 4-byte length word and then the stream, lies directly before the link's
    // own block. With a link block at 500 and a stream of 4 bytes it would start at 492. The
    // offset is known only once linkBlock has returned, so the expected item is set afterwards.
    setItem(note.fullLink, "LINKBITMAP", std::to_string(fullLink - 4 - static_cast<std::int32_t>(kTitleBitmap.size())));
    footer.emplace_back(iw::test::linkOutKey(2, 10, 1, 1, 1), fullLink);
    TextItems oldLink = iw::test::linkItems(false);
    setItem(oldLink, "FONTSIZE", "10.5");
    // OBJPAGE is kept as an unsigned 64-bit number, so -1 is written back as 18446744073709551615,
    // which the round trip below expects.
    setItem(oldLink, "OBJPAGE", "-1");
    footer.emplace_back(iw::test::linkOutKey(2, 20, 1, 1, 1), file.linkBlock(oldLink, ""));
    TextItems incoming = iw::test::linkItems();
    setItem(incoming, "LINKTYPE", "4");
    footer.emplace_back(iw::test::linkInKey(4, "0001"), file.linkBlock(incoming, ""));
    return note;
}

// Takes the note by value because footer and tail change the builder; the caller's copy stays
// usable for comparisons. The footer goes first, since the tail needs its offset.
std::string writeNote(const TempFolder& folder, AnnotationNote note) {
    const std::string path = folder.file("a.note");
    const std::int32_t footer = note.file.footer(note.footerItems);
    note.file.tail("tail", footer);
    note.file.writeFile(path);
    return path;
}

// Gives a loader already initialised with the path. Some calls need that: loadNoteKeywordFeature
// on a fresh loader returns 30, while the title and keyword list calls work without it. The check
// is an EXPECT because ASSERT cannot be used in a function that returns a value.
IwFileLoad boundLoad(const std::string& path) {
    IwFileLoad load;
    EXPECT_TRUE(load.init_fileload(path));
    return load;
}

IwFileIndexModule footerOf(const std::string& path) {
    IwFileIndexModule index;
    EXPECT_EQ(boundLoad(path).fetchIndex(index), 0);
    return index;
}

// Decodes a title's bitmap into 16 pixels, or gives an empty string when the decoder refuses.
std::string pixelsOf(const IwTitleFeature& title, int rleVersion) {
    std::unique_ptr<unsigned char, decltype(&std::free)> pixels(
        static_cast<unsigned char*>(std::malloc(kTitlePixels.size())), &std::free);
    // The decoder receives the address of the pointer and may change it, so ownership is given up
    // for the call. Afterwards the owner takes whatever pointer was left in raw and frees that
    // one.
    unsigned char* raw = pixels.release();
    const bool decoded = title.fetchCompressedTitle(&raw, kTitlePixels.size(), rleVersion);
    pixels.reset(raw);
    return decoded ? std::string(reinterpret_cast<const char*>(raw), kTitlePixels.size()) : "";
}

TEST(AnnotationRecords, FreshRecordsWriteTheirBlocksInOrder) {
    // The stale item must be gone after titleFeatureToItems: the call replaces the list instead of
    // adding to it.
    ItemList items = {{"stale", "item"}};
    IwTitleFeature title;
    title.setBitmapSite(0);
    title.titleFeatureToItems(items);
    EXPECT_EQ(items, iw::test::titleItems());
    titleItemsToList(titleFeatureFromValues2(), items);
    // Twice the seven items of one title block: titleItemsToList adds to what the list already
    // holds. The keyword call that follows replaces all of them again.
    EXPECT_EQ(items.size(), 14u);

    IwKeywordFeature keyword;
    keyword.setSite(-5);
    keyword.keywordFeatureToItems(items);
    EXPECT_EQ(items, iw::test::keywordItems());

    IwLinkFeature link;
    link.setBitmapSite(-1);
    link.linkFeatureToItems(items);
    TextItems expected = iw::test::linkItems();
    setItem(expected, "LINKSTYLE", "0");
    EXPECT_EQ(items, expected);
    // The second route to the same block: filling the item table from the record and listing the
    // table must give the same items in the same order as linkFeatureToItems.
    LinkItemTable table = linkItemTemplate();
    link.applyItem(table);
    ItemList fromTable;
    linkItemsToList(table, fromTable);
    EXPECT_EQ(fromTable, items);

    // A value ends at its first space, so "MORVO_RLE second" is stored as "MORVO_RLE". An unknown
    // key is passed over and does not turn the result into a failure.
    ASSERT_EQ(title.setInfoOfTitleFeature({{"TITLEPROTOCOL", "MORVO_RLE second"}, {"UNKNOWN", "1"}}, "", true), 0);
    EXPECT_EQ(title.TITLEPROTOCOL, "MORVO_RLE");
}

TEST(TitleLoaders, ListAndPickInKeyOrder) {
    TempFolder folder;
    const std::string path = writeNote(folder, annotationNote());
    std::vector<TitleListEntry> entries;
    ASSERT_EQ(IwFileLoad().loadNoteTitleListImpl(path, entries), 0);
    // Ordered by page and then by y, not by position in the footer: page 3 at y 50, page 3 at y
    // 100, page 12. The sixth number counts on through the whole note, 1 to 3.
    EXPECT_THAT(entries, ElementsAre(TitleListEntry{9, 50, 11, 12, 3, 1, 0, 0, 1000050},
                                     TitleListEntry{5, 100, 7, 8, 3, 2, 0, 0, 1000100},
                                     TitleListEntry{1, 10, 3, 4, 12, 3, 0, 0, 1000012}));

    IwFileLoad load = boundLoad(path);
    IwTitleFeature second;
    // Numbers start at 1 and count within the page here, so title 2 of page 3 is the one at y 100.
    // Page 3 has two titles and the note three, which makes 3, 0 and, for the whole note, 4
    // invalid below.
    ASSERT_EQ(load.loadPageTitleFeature(second, path, 3, 2, true), 0);
    EXPECT_EQ(second.TITLERECT, "5,100,7,8");
    LogCapture log;
    IwTitleFeature untouched;
    EXPECT_EQ(load.loadPageTitleFeature(untouched, path, 3, 3, true), 6);
    EXPECT_EQ(load.loadPageTitleFeature(untouched, path, 3, 0, true), 6);
    EXPECT_EQ(load.loadNoteTitleFeature(untouched, path, 4, true), 6);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("Title Num incorrect"));
    // A refused number must leave the record as it was constructed, with "none" as its rectangle.
    EXPECT_EQ(untouched.TITLERECT, "none");

    IwTitleFeature first;
    ASSERT_EQ(load.loadNoteTitleFeature(first, path, 1, true), 0);
    EXPECT_EQ(first.TITLERECT, "9,50,11,12");
    EXPECT_EQ(pixelsOf(first, 0), kTitlePixels);
    EXPECT_EQ(pixelsOf(first, 1), kTitlePixels);
    IwTitleFeature withoutBitmap;
    ASSERT_EQ(load.loadNoteTitleFeature(withoutBitmap, path, 1, false), 0);
    // Drops the errors of the refused numbers above, so that the empty log proves that decoding a
    // record without a bitmap fails silently.
    log.clear();
    EXPECT_EQ(pixelsOf(withoutBitmap, 0), "");
    EXPECT_THAT(log.entries(), IsEmpty());
}

TEST(TitleLoaders, EveryTitleWithItsBitmapAndCopiesOwnTheirBytes) {
    TempFolder folder;
    const std::string path = writeNote(folder, annotationNote());
    std::vector<IwTitleFeature> titles;
    ASSERT_EQ(loadNoteTitleFeatureList(titles, footerOf(path), path), 0);
    ASSERT_EQ(titles.size(), 3u);
    // The source is destroyed before the copy is read. A copy that merely shared the source's
    // bitmap bytes would then be using freed memory.
    auto source = std::make_unique<IwTitleFeature>(titles[2]);
    const IwTitleFeature copy = copyTitleFeature(*source);
    source.reset();
    EXPECT_EQ(copy.TITLERECT, "1,10,3,4");
    EXPECT_EQ(pixelsOf(copy, 0), kTitlePixels);

    ItemList items;
    copy.titleFeatureToItems(items);
    EXPECT_EQ(items.size(), 7u);
    EXPECT_EQ(items[6], (std::pair<std::string, std::string>("TITLESTYLE", "1000012")));
}

TEST(KeywordLoaders, EachEntryHasARecordOfItsOwn) {
    TempFolder folder;
    const std::string path = writeNote(folder, annotationNote());
    std::vector<KeywordListEntry> entries;
    ASSERT_EQ(IwFileLoad().loadNoteKeywordListImpl(path, entries), 0);
    // An empty keyword block reads as "none" with length 0. The last number runs through the whole
    // note, so the keyword on page 7 is number 3 although it is the first on its page.
    EXPECT_THAT(entries, ElementsAre(KeywordListEntry{"abc", 7, 5, 1}, KeywordListEntry{"none", 0, 5, 2},
                                     KeywordListEntry{"seven", 5, 7, 3}));

    IwFileLoad load = boundLoad(path);
    std::vector<IwKeywordFeature> keywords;
    ASSERT_EQ(load.loadNoteKeywordFeatureList(path, footerOf(path), keywords), 0);
    ASSERT_EQ(keywords.size(), 3u);
    EXPECT_EQ(keywords[0].KEYWORD, "abc");
    EXPECT_EQ(keywords[0].KEYWORDLEN, 7);
    EXPECT_EQ(keywords[0].KEYWORDPAGE, 5);
    EXPECT_EQ(keywords[1].KEYWORD, "none");
    EXPECT_EQ(keywords[1].KEYWORDLEN, 0);

    IwKeywordFeature seventh;
    ASSERT_EQ(load.loadPageKeywordFeature(seventh, path, 7, 1), 0);
    EXPECT_EQ(seventh.KEYWORDPAGE, 7);
    EXPECT_EQ(seventh.KEYWORD, "seven");
}

// The last argument of the list loader picks the kind: true gives the one incoming link, false the
// two outgoing ones. Both outgoing links are then written back as items and compared with what the
// file was built from.
TEST(LinkLoaders, KindsStaySeparateAndBlocksRoundTrip) {
    TempFolder folder;
    const AnnotationNote note = annotationNote();
    const std::string path = writeNote(folder, note);
    const IwFileIndexModule index = footerOf(path);

    std::vector<IwLinkFeature> incoming;
    ASSERT_EQ(loadNoteLinkFeatureList(incoming, index, path, true), 0);
    ASSERT_EQ(incoming.size(), 1u);
    EXPECT_EQ(incoming[0].LINKTYPE, 4);

    std::vector<IwLinkFeature> outgoing;
    ASSERT_EQ(loadNoteLinkFeatureList(outgoing, index, path, false), 0);
    ASSERT_EQ(outgoing.size(), 2u);
    auto full = std::make_unique<IwLinkFeature>(outgoing[0]);
    const IwLinkFeature copy = copyLinkFeature(*full);
    full.reset();
    ItemList items;
    copy.linkFeatureToItems(items);
    EXPECT_EQ(items, note.fullLink);
    EXPECT_EQ(copy.decodedField(copy.LINKFILE), "/notes/b.note");
    // The buffer holds one byte more than the stream.
    EXPECT_EQ(copy.m_p_compressLink.size(), kTitleBitmap.size() + 1);

    outgoing[1].linkFeatureToItems(items);
    // The older block comes back in the full form of linkItems(), with the font size written to
    // six decimals. Reading those items again must restore -1 and 10.5, which a float holds
    // exactly.
    TextItems expected = iw::test::linkItems();
    setItem(expected, "FONTSIZE", "10.500000");
    setItem(expected, "OBJPAGE", "18446744073709551615");
    EXPECT_EQ(items, expected);
    IwLinkFeature reread;
    ASSERT_EQ(setInfoOfLinkFeature(reread, items, path, false), 0);
    EXPECT_EQ(static_cast<std::int64_t>(reread.OBJPAGE), -1);
    EXPECT_EQ(reread.FONTSIZE, 10.5f);

    IwLinkFeature second;
    ASSERT_EQ(boundLoad(path).loadPageLinkFeature(second, path, 2, 2, false, false), 0);
    EXPECT_EQ(second.FONTSIZE, 10.5f);
    // The record is reused on purpose: loading the incoming link must overwrite the type left by
    // the outgoing one.
    ASSERT_EQ(boundLoad(path).loadNoteLinkFeatureForUpdate(second, path, 1, true, true), 0);
    EXPECT_EQ(second.LINKTYPE, 4);
}

// Data blocks whose offset or length word the file cannot back.
TEST(AnnotationDataBlocks, BoundsRefuseWithoutReading) {
    TempFolder folder;
    const std::string path = folder.file("blocks.note");
    NoteFileBuilder file;
    file.header("note", kCurrentFileVersion);
    file.patchBytes(100, std::string(8, 'x'));
    // A length of 2147483632, far beyond the end of the file. Adding the offset 100 to it in 32
    // bits would pass the largest value, 2147483647, so a bounds check has to survive that sum.
    file.patchInt32(100, 0x7FFFFFF0);
    const std::int32_t lastBlock = file.dataBlock("12345678");
    // The block has 8 bytes behind its length word, but the word now claims 12. Read from behind
    // the word, that runs 4 bytes past the end of the file, so the load must fail.
    file.patchInt32(lastBlock, 8 + 4);  // ends exactly where the file does, counting its word
    file.writeFile(path);
    // Taken before the refused loads and compared after them: each failure path has to close the
    // file it opened.
    const int descriptors = test::openDescriptorCount();

    LogCapture log;
    IwTitleFeature title;
    EXPECT_EQ(title.setInfoOfTitleFeature({{"TITLEBITMAP", "-8"}}, path, true), 17);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("m_titlebitmap size error"));
    EXPECT_EQ(title.setInfoOfTitleFeature({{"TITLEBITMAP", std::to_string(lastBlock)}}, path, true), 17);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(testing::StartsWith(" compress data read file failed")));
    EXPECT_FALSE(title.hasBitmap());

    IwKeywordFeature keyword;
    EXPECT_EQ(keyword.setInfoOfKeywordFeature({{"KEYWORDSITE", "100"}}, path, 1), 17);
    IwLinkFeature link;
    EXPECT_EQ(setInfoOfLinkFeature(link, {{"LINKBITMAP", "100"}}, path, true), 17);
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
}

// One row per loader failure and the code it gives.
TEST(AnnotationLoaders, FailureCodes) {
    TempFolder folder;
    const std::string path = writeNote(folder, annotationNote());
    const std::string missing = folder.file("missing.note");
    const std::string brokenFooter = folder.file("broken.note");
    AnnotationNote broken = annotationNote();
    // No footer is written and the tail points to offset 3, inside the header, so the note opens
    // but its footer cannot be read.
    broken.file.tail("tail", 3);
    broken.file.writeFile(brokenFooter);
    NoteFileBuilder bare;
    bare.header("note", kCurrentFileVersion);
    const std::int32_t feature = bare.moduleBlock({{"FILE_ID", "F-2"}});
    const std::int32_t badTitle = bare.moduleBlock({{"TITLEBITMAP", "-8"}});
    // One title whose bitmap offset is negative. The footer is sound, so the failure comes from
    // parsing the title block and the loader reports 6, not the 17 that the record itself returns.
    bare.tail("tail", bare.footer({{"FILE_FEATURE", feature}, {"TITLE_00010000", badTitle}}));
    const std::string badTitlePath = folder.file("bad-title.note");
    bare.writeFile(badTitlePath);
    NoteFileBuilder empty;
    empty.header("note", kCurrentFileVersion);
    const std::int32_t emptyFeature = empty.moduleBlock({{"FILE_ID", "F-3"}});
    // A readable footer without titles, keywords or links. The title and keyword lists report 5
    // for it, while the link list succeeds with 0 and stays empty.
    empty.tail("tail", empty.footer({{"FILE_FEATURE", emptyFeature}}));
    const std::string emptyPath = folder.file("empty.note");
    empty.writeFile(emptyPath);

    struct Row {
        const char* name;
        // Stored as a function so that each call runs inside the loop, under its row's trace and
        // log capture, and not while the table is being built.
        std::function<std::int32_t()> run;
        std::int32_t code;
    };
    IwTitleFeature title;
    IwKeywordFeature keyword;
    IwLinkFeature link;
    std::vector<TitleListEntry> titleRows;
    std::vector<KeywordListEntry> keywordRows;
    std::vector<IwLinkFeature> links;
    // Page 9 in the "no candidate" row is the page named inside the last keyword's block, whose
    // key says 7, so nothing is found. A page without entries gives 4, while a number beyond the
    // entries of an existing page gives 6.
    const Row rows[] = {
        {"missing path", [&] { return boundLoad(path).loadNoteTitleFeature(title, missing, 1, false); }, 2},
        {"unreadable footer",
         [&] { return boundLoad(brokenFooter).loadNoteTitleFeature(title, brokenFooter, 1, false); }, 3},
        {"no candidate", [&] { return boundLoad(path).loadPageKeywordFeature(keyword, path, 9, 1); }, 4},
        {"no candidate in a list", [&] { return loadNoteLinkFeatureList(links, footerOf(emptyPath), emptyPath, true); },
         0},
        {"no titles at all", [&] { return IwFileLoad().loadNoteTitleListImpl(emptyPath, titleRows); }, 5},
        {"no keywords at all", [&] { return IwFileLoad().loadNoteKeywordListImpl(emptyPath, keywordRows); }, 5},
        {"parser failure", [&] { return boundLoad(badTitlePath).loadNoteTitleFeature(title, badTitlePath, 1, true); },
         6},
        {"unbound keyword loader", [&] { return IwFileLoad().loadNoteKeywordFeature(keyword, path, 1); }, 30},
        {"link number outside", [&] { return boundLoad(path).loadPageLinkFeature(link, path, 2, 3, false, false); }, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        EXPECT_EQ(row.run(), row.code);
    }
    LogCapture log;
    EXPECT_EQ(IwFileLoad().loadNoteTitleListImpl(emptyPath, titleRows), 5);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("no title exist"));
    EXPECT_THAT(titleRows, IsEmpty());
    EXPECT_THAT(links, IsEmpty());
}

TEST(FooterCounters, CountEachKindAndFailWithTheirOwnValues) {
    TempFolder folder;
    const std::string path = writeNote(folder, annotationNote());
    EXPECT_EQ(countTitleIndexItems(path), 3);
    EXPECT_EQ(countKeywordIndexItems(path), 3);
    EXPECT_EQ(countLinkIndexItems(path, 0), 2);
    // Any nonzero kind is meant to count incoming links, as 7 does here; 0 counts the outgoing
    // ones.
    EXPECT_EQ(countLinkIndexItems(path, 7), 1);
    const std::string missing = folder.file("missing.note");
    // For a missing file the keyword counter alone returns -1. A 0 from the title or link counter
    // can therefore mean either no entries or no file.
    EXPECT_EQ(countTitleIndexItems(missing), 0);
    EXPECT_EQ(countKeywordIndexItems(missing), -1);
    EXPECT_EQ(countLinkIndexItems(missing, 1), 0);
}

}  // namespace
}  // namespace notecore
