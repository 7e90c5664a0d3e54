// Footer items are written PAGE by number, then TITLE_, KEYWORD_, LINKO_, LINKI_, then the
// rest, each by bytes; the plain item list and the footer index sort alike.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/iwprocessglobal/footer_order.h"

#include <gtest/gtest.h>

#include <string>

namespace notecore {
namespace {

const std::vector<std::string> kAddedOrder = {
    "STYLE_a", "\xC3\xBC", "PDFSTYLELIST", "FILE_FEATURE", "DIRTY", "COVER_0", "LINKI_0001x", "LINKO_0001x",
    "KEYWORD_0001x", "TITLE_0002a", "TITLE_0001b", "PAGEx", "PAGE99999999999", "PAGE10", "PAGE9", "PAGE2", "PAGE1",
};

const std::vector<std::string> kFooterOrder = {
    "PAGE1", "PAGE2", "PAGE9", "PAGE10", "TITLE_0001b", "TITLE_0002a", "KEYWORD_0001x", "LINKO_0001x", "LINKI_0001x",
    // Keys after PAGE that are no page number sort with the rest; bytes compare unsigned.
    "COVER_0", "DIRTY", "FILE_FEATURE", "PAGE99999999999", "PAGEx", "PDFSTYLELIST", "STYLE_a", "\xC3\xBC",
};

TEST(FooterOrder, PlainItemsSortInFooterOrder) {
    ItemList items;
    for (const std::string& key : kAddedOrder) items.emplace_back(key, "0");
    sortIndexItems(items);
    std::vector<std::string> keys;
    for (const auto& item : items) keys.push_back(item.first);
    EXPECT_EQ(keys, kFooterOrder);
}

TEST(FooterOrder, IndexSortsTheSameAndKeepsOffsets) {
    IwFileIndexModule index;
    for (std::size_t at = 0; at < kAddedOrder.size(); ++at) index.addItem(kAddedOrder[at], static_cast<std::int32_t>(at));
    index.sortItems();
    std::vector<std::string> keys;
    for (const IwFileIndexItem& item : index.items()) {
        keys.push_back(item.key.str());
        EXPECT_EQ(kAddedOrder[static_cast<std::size_t>(item.offset)], item.key);
    }
    EXPECT_EQ(keys, kFooterOrder);
}

TEST(FooterOrder, EqualPageNumbersKeepTheirOrder) {
    ItemList items{{"PAGE+2", "a"}, {"PAGE1", "b"}, {"PAGE2", "c"}};
    sortIndexItems(items);
    EXPECT_EQ(items, (ItemList{{"PAGE1", "b"}, {"PAGE+2", "a"}, {"PAGE2", "c"}}));
}

// A sorted footer of PAGE, TITLE_, KEYWORD_, LINKO_ and other keys (some longer than any key
// the library writes, some equal), then a few or many items added: the index orders them as a
// stable sort of all items does, offsets showing which equal key is which.
TEST(FooterOrder, ItemsAddedToASortedIndexOrderAsAStableSortOfAll) {
    const std::string longKey = "KEYWORD_0003" + std::string(40, 'k');
    std::vector<std::string> footer;
    for (int page = 1; page <= 40; ++page) footer.push_back("PAGE" + std::to_string(page));
    for (int page = 1; page <= 40; ++page) {
        footer.push_back("TITLE_" + std::to_string(1000 + page));
        footer.push_back("KEYWORD_" + std::to_string(1000 + page) + "0001");
        footer.push_back("LINKO_" + std::to_string(1000 + page));
    }
    footer.insert(footer.end(), {longKey, "COVER_0", "DIRTY", "FILE_FEATURE", "STYLE_style_white"});
    const std::vector<std::string> added = {"PAGE0", "KEYWORD_10200001", longKey, "TITLE_1020", "\xC3\xBC",
                                            "PAGE41", "LINKO_1001", "COVER_0", "PAGE20", "KEYWORD_10200001"};
    for (const std::size_t count : {std::size_t{1}, std::size_t{4}, added.size(), std::size_t{80}}) {
        IwFileIndexModule index;
        ItemList expected;
        int offset = 0;
        const auto add = [&](const std::string& key) {
            index.addItem(key, offset);
            expected.emplace_back(key, std::to_string(offset++));
        };
        for (const std::string& key : footer) add(key);
        sortIndexItems(expected);
        index.sortItems();
        for (std::size_t at = 0; at < count; ++at) add(added[at % added.size()]);
        sortIndexItems(expected);
        index.sortItems();
        ItemList sorted;
        for (const IwFileIndexItem& item : index.items()) sorted.emplace_back(item.key, std::to_string(item.offset));
        EXPECT_EQ(sorted, expected) << count << " added";
    }
}

}  // namespace
}  // namespace notecore
