/*
 * Copies text out into malloc memory and caller arrays into vectors, so neither result points into
 * the storage it came from.
 */
#include "morvo_iw/c_results.h"

#include <cstring>

namespace notecore {

char* mallocText(std::string_view text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) throw std::bad_alloc();
    // A view need not end in a zero, so its size decides: "abc" copies 3 bytes into a block of 4.
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

std::vector<std::int32_t> callerNumbers(const std::int32_t* items, std::int32_t count) {
    if (items == nullptr || count <= 0) return {};
    return {items, items + count};
}

}  // namespace notecore
