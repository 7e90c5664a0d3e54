#include "IwProcess/iwprocessglobal/module_text.h"

#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <algorithm>
#include <charconv>

namespace notecore {
namespace {

using container::kItemClose;
using container::kItemOpen;
using container::kKeyValueSeparator;

constexpr std::size_t kItemFrameSize = 3;  // '<', ':' and '>'
constexpr std::size_t kLongestInt32 = 11;  // "-2147483648"

// Writes "<key:value>" at out, which has room for it, and moves out past it. False, logged,
// for an item that cannot be written.
bool writeItem(char*& out, std::string_view key, std::string_view value) {
    if (!isWritableItem(key, value)) {
        NOTE_LOG(ERROR) << "module item format error:" << key;
        return false;
    }
    *out++ = kItemOpen;
    out = std::copy(key.begin(), key.end(), out);
    *out++ = kKeyValueSeparator;
    out = std::copy(value.begin(), value.end(), out);
    *out++ = kItemClose;
    return true;
}

}  // namespace

bool isWritableItem(std::string_view key, std::string_view value) {
    // One pass over the key for both characters: find_first_of would search the pair at every
    // byte.
    const bool keyWritable = std::none_of(key.begin(), key.end(), [](char character) {
        return character == kKeyValueSeparator || character == kItemClose;
    });
    return keyWritable && value.find(kItemClose) == std::string_view::npos;
}

std::optional<std::string> buildModuleText(const ItemList& items) {
    std::size_t size = 0;
    for (const auto& [key, value] : items) size += key.size() + value.size() + kItemFrameSize;
    std::string text(size, '\0');
    char* out = text.data();
    for (const auto& [key, value] : items)
        if (!writeItem(out, key, value)) return std::nullopt;
    return text;
}

std::optional<std::string> buildModuleText(const IwFileIndexModule& index) {
    // Sized once for the longest offsets (a footer has a thousand items and more), then cut to
    // what was written.
    std::size_t bound = 0;
    for (const IwFileIndexItem& item : index.items()) bound += item.key.size() + kLongestInt32 + kItemFrameSize;
    std::string text(bound, '\0');
    char* out = text.data();
    for (const IwFileIndexItem& item : index.items()) {
        char digits[kLongestInt32];
        const char* end = std::to_chars(digits, digits + kLongestInt32, item.offset).ptr;
        if (!writeItem(out, item.key, std::string_view(digits, static_cast<std::size_t>(end - digits))))
            return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::optional<ItemList> parseModuleText(std::string_view payload) {
    if (payload.empty() || payload.front() != kItemOpen || payload.back() != kItemClose) return std::nullopt;
    ItemList items;
    for (const std::string& piece : splitByString(payload, std::string_view(&kItemClose, 1)))
        items.push_back(keyValueOf(piece, std::string_view(&kKeyValueSeparator, 1)));
    return items;
}

}  // namespace notecore
