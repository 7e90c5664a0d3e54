// Footer items are written PAGE by number, then TITLE_, KEYWORD_, LINKO_, LINKI_, then the
// rest, each by bytes; the plain item list and the footer index sort alike.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/iwprocessglobal/footer_order.h"

#include <gtest/gtest.h>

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
        keys.push_back(item.key);
        EXPECT_EQ(kAddedOrder[static_cast<std::size_t>(item.offset)], item.key);
    }
    EXPECT_EQ(keys, kFooterOrder);
}

TEST(FooterOrder, EqualPageNumbersKeepTheirOrder) {
    ItemList items{{"PAGE+2", "a"}, {"PAGE1", "b"}, {"PAGE2", "c"}};
    sortIndexItems(items);
    EXPECT_EQ(items, (ItemList{{"PAGE1", "b"}, {"PAGE+2", "a"}, {"PAGE2", "c"}}));
}

}  // namespace
}  // namespace notecore
