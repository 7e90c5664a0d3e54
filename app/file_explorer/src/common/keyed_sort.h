#pragma once
// A stable sort by keys computed once per item (keys[i] belongs to items[i]), for keys that are
// dear to compute (a base name lower-cased, a file's status) and compared many times.

#include <QHash>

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

// sortByKey for keys that repeat (several hits in one file) and are dear to compare: each
// distinct key (by identity(key), a hashable value) is ordered once, and the items whose keys the
// order ties keep their arrival order, exactly as the stable sort of all items leaves them.
template <class Item, class Key, class Less, class Identity>
void sortByRepeatedKey(std::vector<Item>& items, const std::vector<Key>& keys, Less less, Identity identity) {
    QHash<decltype(identity(keys.front())), std::size_t> slotOf;
    std::vector<std::size_t> firstItem;  // per distinct key, its first item
    std::vector<std::size_t> slot(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto found = slotOf.constFind(identity(keys[i]));
        if (found != slotOf.cend()) {
            slot[i] = *found;
            continue;
        }
        slot[i] = firstItem.size();
        slotOf.insert(identity(keys[i]), firstItem.size());
        firstItem.push_back(i);
    }
    if (firstItem.size() == items.size()) {
        sortByKey(items, keys, less);
        return;
    }
    std::vector<std::size_t> order(firstItem.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(keys[firstItem[a]], keys[firstItem[b]]); });
    // Sorted neighbours that are not in order are tied: one class, whose items go by arrival.
    std::vector<std::size_t> classOf(firstItem.size());
    std::size_t classes = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && less(keys[firstItem[order[i - 1]]], keys[firstItem[order[i]]])) ++classes;
        classOf[order[i]] = classes;
    }
    std::vector<std::vector<std::size_t>> members(classes + 1);
    for (std::size_t i = 0; i < items.size(); ++i) members[classOf[slot[i]]].push_back(i);
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const std::vector<std::size_t>& inClass : members)
        for (std::size_t index : inClass) sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

}  // namespace iw::file_explorer
