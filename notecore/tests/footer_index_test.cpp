// The footer index: reading a footer block, lookups, page insertion and renumbering, the shifts
// of keyword, title and link keys, the dirty generation and the split by kind.

#include "IwProcess/IwFileProcess/IwFileData/footer_text_items.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace notecore {

// Stands outside the unnamed namespace because the test library finds it through the namespace of
// the item type, which is notecore.
void PrintTo(const IwFileIndexItem& item, std::ostream* out) { *out << item.key << ':' << item.offset; }

namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using Items = std::vector<IwFileIndexItem>;

// Adds the items in the given order and keeps duplicates, which the lookup tests rely on.
IwFileIndexModule moduleOf(const Items& items) {
    IwFileIndexModule index;
    for (const auto& item : items) index.addItem(item.key, item.offset);
    return index;
}

// One footer block to read, with the items it gives or the way it is refused. A refusal has two
// outcomes: the module keeps its former items or ends up empty.
struct FooterRow {
    const char* name;
    std::function<std::int32_t(NoteFileBuilder&)> build;  // returns the footer offset to read
    std::optional<Items> items;  // none: refused
    bool endsEmpty = false;      // refused with an empty module (else the previous items stay)
};

void PrintTo(const FooterRow& row, std::ostream* out) { *out << row.name; }

class FooterReading : public testing::TestWithParam<FooterRow> {};

TEST_P(FooterReading, ReadsOrRefusesTheFooterBlock) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    // The block comes after a real header, and the offset is whatever the row returns, which may
    // deliberately point outside the file.
    const std::int32_t footer = GetParam().build(file);
    file.writeFile(folder.file("f.note"));
    IwStream stream = iwfopen(folder.file("f.note").c_str(), "rb");
    // The FORMER item is there to be replaced. After a refusal it shows whether the module was
    // touched.
    IwFileIndexModule index = moduleOf({{"FORMER", 1}});

    const bool read = index.setInfoOfModuleIndexFromFile(stream.get(), footer);

    EXPECT_EQ(read, GetParam().items.has_value());
    // Bad offsets and lengths leave the former item in place. The lone closer has a readable block
    // but no item in it, so the module ends empty.
    if (GetParam().items) EXPECT_EQ(index.items(), *GetParam().items);
    else EXPECT_EQ(index.items(), GetParam().endsEmpty ? Items() : Items({{"FORMER", 1}}));
    EXPECT_TRUE(stream) << "the reader never closes the file";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FooterReading,
    testing::Values(
        FooterRow{"ItemsInFileOrder",
                  [](auto& f) { return f.footer({{"FILE_FEATURE", 24}, {"PAGE1", 1536}, {"PAGE2", 3072}}); },
                  Items{{"FILE_FEATURE", 24}, {"PAGE1", 1536}, {"PAGE2", 3072}}},
        FooterRow{"EmptyBracketsAreOneEmptyItem", [](auto& f) { return f.rawBlock("<>"); }, Items{{"", 0}}},
        FooterRow{"NoCloserIsOneItemLessItsFirstByte", [](auto& f) { return f.rawBlock("<AB:7"); }, Items{{"AB", 7}}},
        FooterRow{"TextStopsAtAZeroByte", [](auto& f) { return f.rawBlock(std::string("<A:1>\0<B:2>", 11)); },
                  Items{{"A", 1}}},
        FooterRow{"LoneCloserGivesNoItem", [](auto& f) { return f.rawBlock(">"); }, std::nullopt, true},
        FooterRow{"LengthPastTheEnd",
                  [](auto& f) {
                      const auto at = f.footer({{"PAGE1", 24}});
                      // The items stay well formed; just the length word now claims far more bytes
                      // than the small file has.
                      f.patchInt32(at, 1000);
                      return at;
                  },
                  std::nullopt},
        FooterRow{"NegativeLength", [](auto& f) { return f.lengthWord(-3); }, std::nullopt},
        FooterRow{"OffsetThreeBytesBeforeTheEnd",
                  [](auto& f) {
                      f.rawBlock("<A:1>");
                      // Three bytes remain, one fewer than the length word needs, so not even the
                      // length can be read.
                      return f.size() - 3;
                  },
                  std::nullopt},
        FooterRow{"NegativeOffset", [](auto&) { return -1; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The one-pass reader of footer text gives the items the module-text rules give, also for
// text no library writes.
TEST(FooterIndex, FooterTextItemsAreTheModuleTextItems) {
    // Besides proper footers the texts hold missing, doubled and lone closers, items without key
    // or value, signs, blanks and letters in numbers, and values at and beyond the largest 32-bit
    // integer, 2147483647.
    const std::string texts[] = {"<PAGE1:100><KEYWORD_000100010002:1751059>",
                                 "<A:1><B:2",
                                 "<A:1>>><B:2>",
                                 ">",
                                 "<>",
                                 "<",
                                 "",
                                 "<NOVALUE><:7><K:><K::3>",
                                 "<K:1234567890><K:999999999><K:-5><K: 42><K:12x><K:0012>",
                                 "x:1>y:2>",
                                 "<LINKO_00180600003000300040:790645><DIRTY:2147483647><X:99999999999>"};
    for (const std::string& text : texts) {
        std::vector<std::pair<std::string, std::int32_t>> expected, read;
        // The slower rules serve as the reference: cut at each closer, then split the piece at the
        // colon. Both sides must agree on the number of items, their order, the keys and the
        // values.
        for (const std::string_view piece : splitByStringViews(text, ">")) {
            const auto [key, value] = keyValueViewsOf(piece, ":");
            expected.emplace_back(key, footerItemValue(value));
        }
        // The key arrives as a view and is copied into a string, so the collected list does not
        // depend on the reader.
        forEachFooterItem(text, [&read](std::string_view key, std::int32_t offset) { read.emplace_back(key, offset); });
        EXPECT_EQ(read, expected) << text;
    }
}

TEST(FooterIndex, LooksKeysUp) {
    LogCapture log;
    const IwFileIndexModule index =
        moduleOf({{"FILE_FEATURE", 24}, {"PAGE1", 1536}, {"PAGE2", 3072}, {"STYLE_user_a", 90}, {"PAGE2", 5}});
    EXPECT_EQ(index.fetchIndexSite("PAGE2"), 3072);
    EXPECT_EQ(index.fetchIndexSite("PAGE3"), -1);
    EXPECT_EQ(index.fetchIndexSiteWithNumber("PAGE", 1), 1536);
    EXPECT_EQ(index.valueOfJoinedKey("STYLE_", "user_a"), 90);
    // A missing joined key gives 0, whereas fetchIndexSite gives -1 for a missing key; the two
    // results cannot be tested the same way.
    EXPECT_EQ(index.valueOfJoinedKey("STYLE_", "b"), 0);
    EXPECT_TRUE(index.hasStyle("user_a"));
    EXPECT_FALSE(index.hasStyle("b"));
    EXPECT_EQ(index.hasPdfStyleList(), 0);
    EXPECT_EQ(index.countPages(), 3);
    EXPECT_EQ(index.fetchIndexSite(""), -1);
    // An empty prefix is refused with an error and counts 0, though by plain text rules it would
    // match all five items.
    EXPECT_EQ(index.countIndexItemsByPrefix(""), 0);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("style data not exist:b"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("ERROR para key is null", "ERROR para key is null"));
}

TEST(FooterIndex, InsertingAPageRenumbersThatPageAndTheOnesAfterIt) {
    IwFileIndexModule index =
        moduleOf({{"PAGE1", 100}, {"PAGE2", 200}, {"PAGE3", 300}, {"FILE_FEATURE", 24}, {"STYLE_s", 50}});
    // The new block takes the number 2, so the former PAGE2 with offset 200 becomes PAGE3 and
    // PAGE3 with 300 becomes PAGE4. Offsets stay with their blocks; just the numbers in the keys
    // move. PAGE1 and the items that are no pages are untouched.
    EXPECT_EQ(index.addIndexModule("PAGE2", 400), 0);
    EXPECT_EQ(index.items(), (Items{{"PAGE1", 100}, {"PAGE2", 400}, {"PAGE3", 200}, {"PAGE4", 300},
                                    {"FILE_FEATURE", 24}, {"STYLE_s", 50}}));

    IwFileIndexModule appended = moduleOf({{"PAGE1", 100}, {"PAGE2", 200}, {"PAGE3", 300}});
    // No page has the number 4 yet, so nothing is renumbered and the item goes to the end.
    appended.addIndexModule("PAGE4", 400);
    EXPECT_EQ(appended.items(), (Items{{"PAGE1", 100}, {"PAGE2", 200}, {"PAGE3", 300}, {"PAGE4", 400}}));
    // An empty key is answered with code 24, as changeModuleSiteForIndexItem does.
    EXPECT_EQ(appended.addIndexModule("", 1), 24);
}

TEST(FooterIndex, ShiftsTheEntriesOfLaterPages) {
    IwFileIndexModule index = moduleOf({{"KEYWORD_000100010002", 1}, {"KEYWORD_000200010002", 2},
                                        {"KEYWORD_000300010002", 3}, {"KEYWORD_999900000000", 4},
                                        {"KEYWORD_12", 5}, {"TITLE_00020001", 6}});
    // Keywords of page 2 and later move up by one: 0002 becomes 0003, 0003 becomes 0004, and 9999
    // grows to 10000, which makes that key one digit longer. KEYWORD_12 lacks four page digits and
    // stays. The given item already carries its final number and is not shifted, and titles keep
    // their numbers too.
    index.addKeywordIndexModule({{"KEYWORD_000200050005", "9"}}, 2);
    EXPECT_EQ(index.items(), (Items{{"TITLE_00020001", 6}, {"KEYWORD_000100010002", 1},
                                    {"KEYWORD_000200050005", 9}, {"KEYWORD_000300010002", 2},
                                    {"KEYWORD_000400010002", 3}, {"KEYWORD_1000000000000", 4}, {"KEYWORD_12", 5}}));

    IwFileIndexModule links = moduleOf({{"LINKI_0002a", 1}, {"LINKO_0002a", 2}, {"TITLE_0002a", 3}});
    // The list is empty, but the later pages still have to move. The last argument 1 shifts
    // incoming links alone, so LINKI_0002a becomes LINKI_0003a and the outgoing key stays at page
    // 2.
    links.addLinkIndexModule({}, 2, 1);
    links.addTitleIndexModule({}, 1);
    EXPECT_EQ(links.items(), (Items{{"TITLE_0003a", 3}, {"LINKO_0002a", 2}, {"LINKI_0003a", 1}}));

    // Keys around the length kept inside an item: one grows past it, a longer one is renumbered.
    const std::string digits(20, '7');
    const std::string tail(30, 'x');
    // The first key is 30 characters long and becomes 31 when 9999 turns into 10000. The second
    // has 40 from the start and keeps that length.
    IwFileIndexModule longKeys = moduleOf({{"LINKO_9999" + digits, 1}, {"LINKO_0005" + tail, 2}});
    longKeys.addLinkIndexModule({}, 3, 0);
    EXPECT_EQ(longKeys.items(), (Items{{"LINKO_0006" + tail, 2}, {"LINKO_10000" + digits, 1}}));
}

// The copies insert all four families with one sort; that must order as the calls one family
// at a time do, for a footer already sorted (what the sort then skips) and for keys whose shift
// moves them among the others.
TEST(FooterIndex, AllFamiliesAtOnceOrderAsOneFamilyAtATime) {
    // Contains the awkward cases: 9999, which grows a digit, and the page fields 12, +999 and
    // 00a2, which are not four plain digits.
    const Items footer = {{"PAGE1", 1},          {"PAGE2", 2},           {"PAGE3", 3},
                          {"TITLE_00020001", 4}, {"TITLE_00a20001", 5},  {"KEYWORD_00010001", 6},
                          {"KEYWORD_0002", 7},   {"KEYWORD_9999", 8},    {"KEYWORD_12", 9},
                          {"KEYWORD_+999", 13},
                          {"LINKO_00030001", 10}, {"LINKI_00020001", 11}, {"DIRTY", 12}};
    // Given with 0007 before 0003, so the result depends on the sort and not on the order of the
    // list.
    const ItemList keywords = {{"KEYWORD_00020007", "20"}, {"KEYWORD_00020003", "21"}};
    const ItemList titles = {{"TITLE_00020005", "22"}};
    const ItemList linksOut;
    const ItemList linksIn = {{"LINKI_00020002", "23"}};
    // Carries the result of the unsorted round into the sorted round, where the two are compared.
    std::optional<Items> unsortedResult;
    for (const bool sortedFirst : {false, true}) {
        IwFileIndexModule oneAtATime = moduleOf(footer);
        IwFileIndexModule atOnce = moduleOf(footer);
        // Both modules get the same start, unsorted in the first round and sorted in the second,
        // as the sorted state decides which way the insertion goes.
        if (sortedFirst) {
            oneAtATime.sortItems();
            atOnce.sortItems();
        }
        oneAtATime.addKeywordIndexModule(keywords, 2);
        oneAtATime.addTitleIndexModule(titles, 2);
        // No outgoing links are inserted, yet the call is needed: it moves LINKO_0003 to page 4,
        // as the empty LINKO_ entry below must do too.
        oneAtATime.addLinkIndexModule(linksOut, 2, 0);
        oneAtATime.addLinkIndexModule(linksIn, 2, 1);
        const PageFamilyItems families[] = {{"KEYWORD_", keywords},
                                            {"TITLE_", titles},
                                            {"LINKO_", linksOut},
                                            {"LINKI_", linksIn}};
        atOnce.addPageFamilyIndexModules(families, 2);
        EXPECT_EQ(atOnce.items(), oneAtATime.items()) << "sorted first: " << sortedFirst;
        // Builds a new module from the result and sorts it. If the order does not change, the
        // insertion already left the items in footer order.
        IwFileIndexModule resorted;
        for (const IwFileIndexItem& item : atOnce.items()) resorted.addItem(item.key, item.offset);
        resorted.sortItems();
        EXPECT_EQ(resorted.items(), atOnce.items()) << "sorted first: " << sortedFirst;
        // A sorted index walks only each family's keys; the result is that of the walk over all.
        if (unsortedResult) {
            EXPECT_EQ(atOnce.items(), *unsortedResult);
        }
        unsortedResult = atOnce.items();
    }
}

// A sorted index finds keys and prefixes by halving; it must find what a walk over all its items
// finds, first of equal keys included, for keys of every group and keys of no page number.
TEST(FooterIndex, ASortedIndexFindsWhatAWalkOverItsItemsFinds) {
    // PAGE2 and KEYWORD_00020001 appear twice with different offsets, so returning the wrong one
    // of two equal keys is noticed. PAGE02 has the same number as PAGE2 but is another key.
    IwFileIndexModule index = moduleOf({{"PAGE2", 1},           {"PAGE02", 2},          {"PAGE1", 3},
                                        {"PAGE2", 4},           {"PAGEx", 5},           {"TITLE_00010001", 6},
                                        {"KEYWORD_00020001", 7}, {"KEYWORD_0002", 8},    {"KEYWORD_00021", 9},
                                        {"KEYWORD_0003", 10},   {"KEYWORD_+999", 11},   {"LINKO_00020001", 12},
                                        {"LINKI_0002", 13},     {"DIRTY", 14},          {"KEYWORD_00020001", 15}});
    // Without this the module would be unsorted and the lookups by halving would not be what is
    // tested.
    index.sortItems();
    // The reference is a plain walk that stops at the first equal key and answers -1 for none, the
    // same value fetchIndexSite gives.
    const auto walkedOffset = [&index](std::string_view key) {
        for (const IwFileIndexItem& item : index.items())
            if (item.key == key) return item.offset;
        return -1;
    };
    // PAGE3, KEYWORD_0004 and COVER_0 are not in the index: a search by halving must also come out
    // empty where neighbours exist.
    for (const char* key : {"PAGE2", "PAGE02", "PAGE1", "PAGE3", "PAGEx", "KEYWORD_00020001", "KEYWORD_0002",
                            "KEYWORD_+999", "KEYWORD_0004", "TITLE_00010001", "LINKI_0002", "DIRTY", "COVER_0"})
        EXPECT_EQ(index.fetchIndexSite(key), walkedOffset(key)) << key;
    // The prefixes go from a whole key down to a single letter. "LINK" ends before the families
    // part and has to gather both LINKO_ and LINKI_ items.
    for (const char* prefix : {"PAGE", "KEYWORD_", "KEYWORD_0002", "KEYWORD_00020001", "KEYWORD_0001", "KEYWORD_+",
                               "TITLE_", "LINKO_0002", "LINKI_", "LINK", "D", "K"}) {
        ItemList walked;
        for (const IwFileIndexItem& item : index.items())
            if (item.key.starts_with(prefix)) walked.emplace_back(item.key, std::to_string(item.offset));
        ItemList found;
        index.fetchIndexItemsOfKind(found, prefix);
        // Compares order and offsets as well as keys, so a right set in the wrong sequence fails.
        EXPECT_EQ(found, walked) << prefix;
        EXPECT_EQ(index.countIndexItemsByPrefix(prefix), static_cast<int>(walked.size())) << prefix;
    }
}

TEST(FooterIndex, ChangesOffsetsOfExistingKeys) {
    LogCapture log;
    IwFileIndexModule index = moduleOf({{"PAGE1", 100}, {"PAGE2", 0}, {"COVER_0", 1}});
    EXPECT_EQ(index.changeModuleSiteForPage("PAGE", 1, 700), 0);
    // An offset of 0 counts as no page, so PAGE2 gives the same code 4 and the same kind of error
    // as PAGE3, which has no item. Its 0 is left unchanged.
    EXPECT_EQ(index.changeModuleSiteForPage("PAGE", 2, 700), 4);
    EXPECT_EQ(index.changeModuleSiteForPage("PAGE", 3, 700), 4);
    EXPECT_EQ(index.changeModuleSiteForIndexItem("COVER_0", 2), 0);
    // An unknown key gives 5 and logs nothing; no item is added for it. An empty key gives 24 with
    // an error.
    EXPECT_EQ(index.changeModuleSiteForIndexItem("COVER_1", 2), 5);
    EXPECT_EQ(index.changeModuleSiteForIndexItem("", 2), 24);
    EXPECT_EQ(index.items(), (Items{{"PAGE1", 700}, {"PAGE2", 0}, {"COVER_0", 2}}));
    EXPECT_THAT(log.messages(google::GLOG_ERROR),
                ElementsAre("page module not exist:2", "page module not exist:3", "ERROR para iIndexKey is null"));
}

TEST(FooterIndex, CountsDirtyGenerationsWhileTheSwitchIsOn) {
    LogCapture log;
    IwFileIndexModule index = moduleOf({{"PAGE1", 100}, {"FILE_FEATURE", 24}});
    std::int32_t dirtyPages = 6;
    // With the switch at 0 neither the counter nor the items change.
    index.changeModuleSiteForIndexDirtyPages(0, dirtyPages);
    EXPECT_EQ(dirtyPages, 6);
    // The counter is passed by reference and raised first, from 6 to 7. That new value goes into a
    // DIRTY item, added at the end because there is none yet.
    index.changeModuleSiteForIndexDirtyPages(1, dirtyPages);
    EXPECT_EQ(index.items().back(), (IwFileIndexItem{"DIRTY", 7}));
    // The second round finds the item and overwrites it in place, so there is still one DIRTY
    // item, now with 8.
    index.changeModuleSiteForIndexDirtyPages(1, dirtyPages);
    EXPECT_EQ(index.items(), (Items{{"PAGE1", 100}, {"FILE_FEATURE", 24}, {"DIRTY", 8}}));
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                ElementsAre("dirtydata off", "dirtydata on, generate dirty pages:7",
                            "dirty moudle not exist, add one directly.", "dirtydata on, generate dirty pages:8"));
}

TEST(FooterIndex, ViewsSortTheModuleIntoFooterOrder) {
    IwFileIndexModule index = moduleOf({{"TITLE_0002", 1}, {"STYLE_a", 2}, {"PAGE10", 3}, {"COVER_1", 4},
                                        {"TITLE_0001", 5}, {"PAGE9", 6}, {"ODD", 7}, {"DIRTY", 8},
                                        {"FILE_FEATURE", 9}, {"LINKI_0001", 10}, {"PDFSTYLELIST", 11}});
    ItemList titles;
    // Asking for one kind sorts the whole module as a side effect, which the check of the first
    // item below makes visible. Pages are ordered by number: PAGE9 stands before PAGE10, though as
    // plain text it would come after.
    index.fetchIndexItemsOfKind(titles, "TITLE_");
    EXPECT_EQ(titles, (ItemList{{"TITLE_0001", "5"}, {"TITLE_0002", "1"}}));
    EXPECT_EQ(index.items().front(), (IwFileIndexItem{"PAGE9", 6}));

    IwIndexByKind kinds;
    // A leftover from earlier use that buildIndex has to clear, even though the module holds no
    // keyword to put in its place.
    kinds.keyword = {{"stale", "1"}};
    // Splits the items into their lists with offsets turned into text. ODD fits no kind checked
    // below.
    index.buildIndex(kinds);
    EXPECT_EQ(kinds.page, (ItemList{{"PAGE9", "6"}, {"PAGE10", "3"}}));
    EXPECT_EQ(kinds.title, (ItemList{{"TITLE_0001", "5"}, {"TITLE_0002", "1"}}));
    EXPECT_EQ(kinds.style, (ItemList{{"STYLE_a", "2"}}));
    EXPECT_EQ(kinds.cover, (ItemList{{"COVER_1", "4"}}));
    EXPECT_EQ(kinds.fileFeature, (ItemList{{"FILE_FEATURE", "9"}}));
    EXPECT_EQ(kinds.linkIn, (ItemList{{"LINKI_0001", "10"}}));
    EXPECT_EQ(kinds.dirty, (ItemList{{"DIRTY", "8"}}));
    EXPECT_EQ(kinds.pdfStyleList, (ItemList{{"PDFSTYLELIST", "11"}}));
    EXPECT_TRUE(kinds.keyword.empty());
    EXPECT_TRUE(kinds.linkOut.empty());

    // The 99 must be gone afterwards: the call replaces the content. Pages 9 and 10 come from the
    // PAGE items; the titles of pages 1 and 2 add nothing.
    std::vector<int> pages{99};
    index.pagesWithItems(pages);
    EXPECT_EQ(pages, (std::vector<int>{9, 10}));
}

}  // namespace
}  // namespace notecore
