#pragma once
// A stable sort by keys computed once per item (keys[i] belongs to items[i]), for keys that are
// dear to compute (a base name lower-cased, a file's status) and compared many times.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace iw::file_explorer {

// A comparison that throws leaves the items as they were.
template <class Item, class Key, class Less>
void sortByKey(std::vector<Item>& items, const std::vector<Key>& keys, Less less) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(keys[a], keys[b]); });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (std::size_t index : order) sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

}  // namespace iw::file_explorer
