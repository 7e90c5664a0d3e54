#include "IwProcess/iwprocessglobal/module_text.h"

#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <algorithm>
#include <charconv>

namespace notecore {
namespace {

using container::isWritableKey;
using container::kItemClose;
using container::kItemOpen;
using container::kKeyValueSeparator;

constexpr std::size_t kItemFrameSize = 3;  // '<', ':' and '>'
constexpr std::size_t kLongestInt32 = 11;  // "-2147483648"

std::optional<std::string> refuseUnwritable(std::string_view key) {
    NOTE_LOG(ERROR) << "module item format error:" << key;
    return std::nullopt;
}

// Writes "<key:" at out, which has room for it, and moves out past it.
void writeItemStart(char*& out, std::string_view key) {
    *out++ = kItemOpen;
    out = std::copy(key.begin(), key.end(), out);
    *out++ = kKeyValueSeparator;
}

}  // namespace

bool isWritableItem(std::string_view key, std::string_view value) {
    return isWritableKey(key) && value.find(kItemClose) == std::string_view::npos;
}

std::optional<std::string> buildModuleText(const ItemList& items) {
    std::size_t size = 0;
    for (const auto& [key, value] : items) size += key.size() + value.size() + kItemFrameSize;
    std::string text(size, '\0');
    char* out = text.data();
    for (const auto& [key, value] : items) {
        if (!isWritableItem(key, value)) return refuseUnwritable(key);
        writeItemStart(out, key);
        out = std::copy(value.begin(), value.end(), out);
        *out++ = kItemClose;
    }
    return text;
}

std::optional<std::string> buildModuleText(const IwFileIndexModule& index) {
    // Sized once for the longest offsets (a footer has a thousand items and more), then cut to
    // what was written. An offset's digits never hold '>', so only keys are checked, and only
    // when one may have come from elsewhere than the footer text.
    std::size_t bound = 0;
    for (const IwFileIndexItem& item : index.items()) bound += item.key.size() + kLongestInt32 + kItemFrameSize;
    std::string text(bound, '\0');
    char* out = text.data();
    const bool checkKeys = !index.keysWritable();
    for (const IwFileIndexItem& item : index.items()) {
        if (checkKeys && !isWritableKey(item.key)) return refuseUnwritable(item.key);
        writeItemStart(out, item.key);
        out = std::to_chars(out, out + kLongestInt32, item.offset).ptr;
        *out++ = kItemClose;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::optional<ItemList> parseModuleText(std::string_view payload) {
    if (payload.empty() || payload.front() != kItemOpen || payload.back() != kItemClose) return std::nullopt;
    // Views into the payload, so each key and value is copied once, into its item.
    const std::vector<std::string_view> pieces = splitByStringViews(payload, std::string_view(&kItemClose, 1));
    ItemList items;
    items.reserve(pieces.size());
    for (const std::string_view piece : pieces) {
        const auto [key, value] = keyValueViewsOf(piece, std::string_view(&kKeyValueSeparator, 1));
        items.emplace_back(key, value);
    }
    return items;
}

}  // namespace notecore
