#pragma once
// A stable merge sort for comparisons that are not a strict weak order (a comparison with a
// tolerance is not transitive), on which std::sort may run past the range. Every step reads
// only inside the two halves it merges, so any comparison gives a permutation of the input.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace iw::knowledge_base {

template <class T, class Before>
void tolerantSort(std::vector<T>& items, Before before) {
    std::vector<T> merged;
    merged.reserve(items.size());
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        merged.clear();
        for (std::size_t start = 0; start < items.size(); start += 2 * width) {
            const std::size_t middle = std::min(start + width, items.size());
            const std::size_t end = std::min(start + 2 * width, items.size());
            std::size_t left = start, right = middle;
            while (left < middle && right < end) {
                // The right item goes first only when it is strictly before: equal items keep their order.
                if (before(items[right], items[left])) merged.push_back(std::move(items[right++]));
                else merged.push_back(std::move(items[left++]));
            }
            while (left < middle) merged.push_back(std::move(items[left++]));
            while (right < end) merged.push_back(std::move(items[right++]));
        }
        items.swap(merged);
    }
}

}  // namespace iw::knowledge_base
