#pragma once
// The items of a footer block's text, read in one pass over its bytes: a footer holds a thousand
// items and more, and an edit reads all of them.

#include "IwProcess/iwgenericsfunction/number_text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace notecore {

// Calls add(key, offset) for each item, giving what the module-text rules give: the text cut at
// every '>' (two in a row make no item) with the byte before each piece dropped, each piece split
// at its first ':' (without one it is both key and value), the value read by atoiLike.
template <typename Add>
void forEachFooterItem(std::string_view text, Add add) {
    constexpr std::ptrdiff_t kPlainDigits = 9;  // what atoiLike reads without its checks
    const char* const end = text.data() + text.size();
    const char* at = text.data();
    const auto afterClose = [end](const char* close) { return close == end ? end : close + 1; };
    while (at < end) {
        if (*at == '>') {
            ++at;
            continue;
        }
        const char* const pieceStart = at + 1;
        const char* separator = pieceStart;
        while (separator < end && *separator != ':' && *separator != '>') ++separator;
        if (separator == end || *separator == '>') {
            const std::string_view piece(pieceStart, static_cast<std::size_t>(separator - pieceStart));
            add(piece, atoiLike(piece));
            at = afterClose(separator);
            continue;
        }
        const std::string_view key(pieceStart, static_cast<std::size_t>(separator - pieceStart));
        // An offset's plain digits are read on the way to the item's end.
        const char* const valueStart = separator + 1;
        const char* digit = valueStart;
        std::int32_t offset = 0;
        for (; digit < end && digit - valueStart < kPlainDigits && *digit >= '0' && *digit <= '9'; ++digit)
            offset = offset * 10 + (*digit - '0');
        if (digit != valueStart && digit < end && *digit == '>') {
            add(key, offset);
            at = digit + 1;
            continue;
        }
        const char* const close = std::find(digit, end, '>');
        add(key, atoiLike(std::string_view(valueStart, static_cast<std::size_t>(close - valueStart))));
        at = afterClose(close);
    }
}

}  // namespace notecore
