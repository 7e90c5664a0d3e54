#pragma once
// What the exports hand to the caller: texts and item arrays from malloc, which the caller
// releases with free() or the record's free export. An allocation failure throws
// std::bad_alloc, which the export frame turns into the export's failure value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace notecore {

// A zero-terminated copy of the text.
char* mallocText(std::string_view text);

// The text of a C string argument; "" for null.
inline std::string argumentText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// The numbers of a caller's array; none for a null array or a count of 0 or less.
std::vector<std::int32_t> callerNumbers(const std::int32_t* items, std::int32_t count);

// A zeroed array with one item per source, each filled by fill(item, source); null for no
// sources. When a fill throws, release(item) runs on every item filled or begun (their
// unset pointers are null) and the array is freed before the exception goes on.
template <typename Item, typename Source, typename Fill, typename Release>
Item* mallocItems(const std::vector<Source>& sources, Fill fill, Release release) {
    if (sources.empty()) return nullptr;
    auto* items = static_cast<Item*>(std::calloc(sources.size(), sizeof(Item)));
    if (items == nullptr) throw std::bad_alloc();
    std::size_t at = 0;
    try {
        for (; at < sources.size(); ++at) fill(items[at], sources[at]);
    } catch (...) {
        for (std::size_t begun = 0; begun <= at && begun < sources.size(); ++begun) release(items[begun]);
        std::free(items);
        throw;
    }
    return items;
}

// mallocItems for items without pointers of their own.
template <typename Item, typename Source, typename Fill>
Item* mallocItems(const std::vector<Source>& sources, Fill fill) {
    return mallocItems<Item>(sources, fill, [](Item&) {});
}

}  // namespace notecore
