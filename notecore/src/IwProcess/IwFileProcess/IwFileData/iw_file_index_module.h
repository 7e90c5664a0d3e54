#pragma once
// The footer index of a note or mark file in memory: its items {key, offset} in the order they
// were added or last sorted. Filling it from a file and the edits of each item kind come with
// the file model; this is the list and its footer order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notecore {

struct IwFileIndexItem {
    std::string key;
    std::int32_t offset = 0;

    friend bool operator==(const IwFileIndexItem&, const IwFileIndexItem&) = default;
};

class IwFileIndexModule {
public:
    const std::vector<IwFileIndexItem>& items() const { return items_; }
    void addItem(std::string key, std::int32_t offset) { items_.push_back({std::move(key), offset}); }

    // Orders the items in footer order (the order of sortIndexItems).
    void sortItems();

private:
    std::vector<IwFileIndexItem> items_;
};

}  // namespace notecore
