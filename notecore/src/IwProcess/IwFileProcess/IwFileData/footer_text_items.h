#pragma once
// The items of a footer block's text, read in one pass over its bytes: a footer holds a thousand
// items and more, and an edit reads all of them.

#include "IwProcess/iwgenericsfunction/number_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace notecore {

// Calls add(key, offset) for each item, giving what the module-text rules give: the text cut at
// every '>' (two in a row make no item) with the byte before each piece dropped, each piece split
// at its first ':' (without one it is both key and value), the value read by footerItemValue.
template <typename Add>
void forEachFooterItem(std::string_view text, Add add) {
    const char* const end = text.data() + text.size();
    // Each piece's close and separator are found by memchr, which passes over a key's bytes
    // many at a time.
    const auto find = [](const char* from, const char* to, char wanted) {
        const void* found = std::memchr(from, wanted, static_cast<std::size_t>(to - from));
        return found ? static_cast<const char*>(found) : to;
    };
    const char* at = text.data();
    while (at < end) {
        if (*at == '>') {
            ++at;
            continue;
        }
        const char* const pieceStart = at + 1;
        const char* const close = find(pieceStart, end, '>');
        at = close == end ? end : close + 1;
        const char* const separator = find(pieceStart, close, ':');
        if (separator == close) {
            const std::string_view piece(pieceStart, static_cast<std::size_t>(close - pieceStart));
            add(piece, footerItemValue(piece));
            continue;
        }
        const std::string_view key(pieceStart, static_cast<std::size_t>(separator - pieceStart));
        const std::string_view value(separator + 1, static_cast<std::size_t>(close - separator - 1));
        const std::optional<std::int32_t> plain = plainDigitsValue(value);
        add(key, plain ? *plain : footerItemValue(value));
    }
}

}  // namespace notecore
