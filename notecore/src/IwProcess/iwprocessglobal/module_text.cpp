#include "IwProcess/iwprocessglobal/module_text.h"

#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <charconv>
#include <iterator>

namespace notecore {
namespace {

using container::kItemClose;
using container::kItemOpen;
using container::kKeyValueSeparator;

bool appendItem(std::string& text, std::string_view key, std::string_view value) {
    if (!isWritableItem(key, value)) {
        NOTE_LOG(ERROR) << "module item format error:" << key;
        return false;
    }
    text.append(1, kItemOpen).append(key).append(1, kKeyValueSeparator).append(value).append(1, kItemClose);
    return true;
}

}  // namespace

bool isWritableItem(std::string_view key, std::string_view value) {
    // Three direct searches: find_first_of would test both characters at every byte.
    return key.find(kKeyValueSeparator) == std::string_view::npos && key.find(kItemClose) == std::string_view::npos &&
           value.find(kItemClose) == std::string_view::npos;
}

std::optional<std::string> buildModuleText(const ItemList& items) {
    std::string text;
    for (const auto& [key, value] : items)
        if (!appendItem(text, key, value)) return std::nullopt;
    return text;
}

std::optional<std::string> buildModuleText(const IwFileIndexModule& index) {
    std::string text;
    // Room for typical items up front: a footer has a thousand and more.
    constexpr std::size_t kTypicalItemSize = 32;
    text.reserve(index.items().size() * kTypicalItemSize);
    for (const IwFileIndexItem& item : index.items()) {
        char digits[16];  // an int32 in decimal, sign included
        const auto written = std::to_chars(std::begin(digits), std::end(digits), item.offset).ptr;
        if (!appendItem(text, item.key, std::string_view(digits, static_cast<std::size_t>(written - digits))))
            return std::nullopt;
    }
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
