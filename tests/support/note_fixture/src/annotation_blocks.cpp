/*
 * Builds the pieces of a note's title, keyword and link blocks: default item lists, footer keys
 * and encoded text. A caller takes a default list, changes single values with setItem and files
 * the finished block under the key made from its page and position. The text helpers turn field
 * values into base64, so that separators inside a value can't be mistaken for those between
 * values.
 */
#include "note_fixture/annotation_blocks.h"

#include <algorithm>
#include <cstdio>

namespace iw::test {
namespace {

// Pads to at least four digits but never cuts: 7 gives "0007", 12345 gives "12345" and so makes a
// longer key.
std::string fourDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

// Negative fields become 0, because a minus sign would upset the fixed columns of the key. The
// page number is not clamped.
std::string keyOf(std::string_view prefix, int page, std::initializer_list<int> fields) {
    std::string key(prefix);
    key += fourDigits(page);
    for (const int field : fields) key += fourDigits(std::max(field, 0));
    return key;
}

}  // namespace

TextItems titleItems() {
    return {{"TITLESEQNO", "0"},   {"TITLELEVEL", "1"},           {"TITLERECT", "none"},   {"TITLERECTORI", "none"},
            {"TITLEBITMAP", "0"}, {"TITLEPROTOCOL", "MORVO_RLE"}, {"TITLESTYLE", "1000000"}};
}

TextItems keywordItems() {
    return {{"KEYWORDPAGE", "0"}, {"KEYWORDSEQNO", "0"}, {"KEYWORDRECT", "none"}, {"KEYWORDRECTORI", "none"},
            {"KEYWORDSITE", "0"}, {"KEYWORDLEN", "0"},   {"KEYWORD", "none"}};
}

TextItems linkItems(bool withFontFlags) {
    TextItems items = {{"LINKTYPE", "0"},         {"LINKINOUT", "0"},     {"LINKBITMAP", "0"},
                       {"LINKSTYLE", "1000000"},  {"LINKTIMESTAMP", "none"}, {"LINKRECT", "none"},
                       {"LINKRECTORI", "none"},   {"LINKPROTOCAL", "MORVO_RLE"}, {"LINKFILE", "none"},
                       {"LINKFILEID", "none"},    {"PAGEID", "none"},     {"OBJPAGE", "0"},
                       {"FONTSIZE", "0.000000"},  {"FONTPATH", "none"},   {"FULLTEXT", "none"},
                       {"SHOWTEXT", "none"}};
    if (withFontFlags) items.insert(items.end(), {{"ANTI", "1"}, {"BOLD", "1"}, {"ITALIC", "0"}});
    return items;
}

// Changes the first item with this key and leaves later duplicates alone. A key not in the list is
// appended, so the order of the existing items never changes.
void setItem(TextItems& items, std::string_view key, std::string value) {
    for (auto& [itemKey, itemValue] : items)
        if (itemKey == key) {
            itemValue = std::move(value);
            return;
        }
    items.emplace_back(std::string(key), std::move(value));
}

// The key puts y before x and height before width, the reverse of the x, y, width, height order of
// the rects: titleKey(1, 20, 10, 40, 30) gives "TITLE_00010020001000400030".
std::string titleKey(int page, int y, int x, int height, int width) {
    return keyOf("TITLE_", page, {y, x, height, width});
}
std::string keywordKey(int page, int y) { return keyOf("KEYWORD_", page, {y}); }
std::string linkOutKey(int page, int y, int x, int height, int width) {
    return keyOf("LINKO_", page, {y, x, height, width});
}
std::string linkInKey(int page, std::string_view position) { return "LINKI_" + fourDigits(page) + std::string(position); }

std::string base64Text(std::string_view bytes) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t group = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t bits = 0;
        // A short last group is filled up with zero bits, and group + 1 letters are written before
        // the '=' signs. The single byte "a" gives the bits 0x610000, then "YQ==".
        for (std::size_t index = 0; index < 3; ++index)
            bits = bits << 8 | (index < group ? static_cast<unsigned char>(bytes[at + index]) : 0u);
        for (std::size_t index = 0; index < 4; ++index)
            encoded += index <= group ? kAlphabet[(bits >> (18 - 6 * index)) & 63] : '=';
    }
    return encoded;
}

// Entries are split by '|' and fields by ','. Neither is in the base64 alphabet, so a field may
// hold both. An empty field leaves nothing between its commas.
std::string externalLinkInfoText(const std::vector<std::vector<std::string>>& entries) {
    std::string text;
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        if (entry > 0) text += "|";
        for (std::size_t field = 0; field < entries[entry].size(); ++field) {
            if (field > 0) text += ",";
            text += base64Text(entries[entry][field]);
        }
    }
    return text;
}

}  // namespace iw::test
