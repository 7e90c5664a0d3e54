/*
 * Sorts lists whose keys repeat and holds the result against std::stable_sort over the whole list,
 * then checks that a throwing comparison leaves the list as it was.
 */
#include "common/keyed_sort.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace iw::file_explorer {
namespace {

// Letter case is ignored, so "a" and "A" are distinct keys the order ties.
bool lessIgnoringCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }
QString same(const QString& key) { return key; }

TEST(KeyedSortTest, RepeatedKeysSortAsTheStableSortOfAllItems) {
    const std::vector<std::vector<QString>> cases{
        {},
        {"b", "a", "c"},
        {"b", "a", "b", "a"},
        {"A", "b", "a", "A", "a", "B", "b"},
    };
    // Pairing a key with its index makes the order of ties visible: {"b", "a", "b", "a"} must give
    // a1 a3 b0 b2. In the last case "A" and "a" tie without being equal, so they stay interleaved
    // as A0 a2 A3 a4; placing equal keys side by side would give A0 A3 a2 a4.
    for (const std::vector<QString>& keys : cases) {
        std::vector<std::pair<QString, int>> expected;
        for (int i = 0; i < int(keys.size()); ++i) expected.emplace_back(keys[std::size_t(i)], i);
        std::vector<std::pair<QString, int>> items = expected;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return lessIgnoringCase(a.first, b.first); });
        sortByRepeatedKey(items, keys, lessIgnoringCase, same);
        EXPECT_EQ(items, expected) << keys.size();
    }
}

TEST(KeyedSortTest, AComparisonThatThrowsLeavesTheItems) {
    const std::vector<QString> keys{"b", "a", "b"};
    std::vector<int> items{0, 1, 2};
    // Two distinct keys force at least one comparison, and the first one throws.
    EXPECT_THROW(sortByRepeatedKey(items, keys, [](const QString&, const QString&) -> bool { throw std::runtime_error("x"); }, same),
                 std::runtime_error);
    EXPECT_EQ(items, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace iw::file_explorer
