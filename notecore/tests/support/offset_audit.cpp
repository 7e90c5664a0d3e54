/*
 * Checks from the raw bytes of a note that its offsets name starts of blocks, with a small parser
 * of its own instead of the library's readers. Audit::run first walks the blocks between header
 * and tail and collects their starts in blocks_. It then takes the footer offset from the last
 * word and follows the footer items into module blocks and from there into layer blocks. The walk
 * has to come first, because names() looks up every offset in blocks_.
 */
#include "support/offset_audit.h"

#include "support/layer_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace notecore::test {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

constexpr std::int64_t kHeaderSize = 24;
// The word "tail" and the 4-byte offset of the footer block.
constexpr std::int64_t kTailSize = 8;

// Values that are offsets, by key, besides the layer keys (which also name module blocks).
constexpr std::array<std::string_view, 13> kDataKeys = {
    "TOTALPATH",   "RECOGNTEXT", "RECOGNFILE",       "EXTERNALLINKINFO", "IDTABLE",     "HIGHLIGHTINFO",
    "LAYERBITMAP", "LAYERPATH",  "LAYERVECTORGRAPH", "LAYERRECOGN",      "KEYWORDSITE", "TITLEBITMAP",
    "LINKBITMAP"};
// Footer keys that name module blocks.
constexpr std::array<std::string_view, 6> kModulePrefixes = {"FILE_FEATURE", "PAGE",  "KEYWORD_",
                                                             "TITLE_",       "LINKO_", "LINKI_"};

template <std::size_t N>
bool isOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

class Audit {
public:
    explicit Audit(std::string bytes) : bytes_(std::move(bytes)) {}

    std::vector<std::string> run() {
        const auto size = static_cast<std::int64_t>(bytes_.size());
        // Below 32 bytes there is no room for header and tail, and the reads further down would
        // leave the buffer.
        if (size < kHeaderSize + kTailSize) return {"file too short"};
        std::int64_t position = kHeaderSize;
        while (position < size - kTailSize) {
            const std::int32_t length = wordAt(position);
            // A block is a 4-byte length and its payload: one at 24 with length 10 puts the next
            // at 38. After a length below 1 or one that runs into the tail, the next start is
            // unknown, so the audit stops here.
            if (length <= 0 || position + 4 + length > size - kTailSize) {
                problem("block at " + std::to_string(position) + " of length " + std::to_string(length));
                return problems_;
            }
            blocks_.insert(position);
            position += 4 + length;
        }
        if (position != size - kTailSize) problem("blocks end at " + std::to_string(position));
        if (bytes_.compare(bytes_.size() - kTailSize, 4, "tail") != 0) problem("no tail word");
        const std::int32_t footer = wordAt(size - 4);
        // Unlike other offsets, the footer's may not be 0, and it must be a block start before
        // itemsAt reads there.
        if (!blocks_.count(footer)) return problem("footer offset " + std::to_string(footer)), problems_;
        for (const auto& [key, value] : itemsAt(footer)) {
            if (key == "DIRTY") continue;
            const std::int32_t offset = std::atoi(value.c_str());
            if (!names(offset, "footer " + key)) continue;
            // Matched by prefix because footer keys carry numbers, as PAGE1 does. For other items,
            // such as styles, only the offset is checked and the block is not parsed.
            const bool module = std::any_of(kModulePrefixes.begin(), kModulePrefixes.end(),
                                            [&key](std::string_view prefix) { return key.starts_with(prefix); });
            if (module && offset != 0) auditModule(offset, key);
        }
        return problems_;
    }

private:
    void problem(std::string text) { problems_.push_back(std::move(text)); }

    // Little-endian, built from the highest byte down: 18 00 00 00 gives 24. The cast to unsigned
    // char keeps bytes from 0x80 up from being sign-extended. The position is not checked here, so
    // callers must.
    std::int32_t wordAt(std::int64_t position) const {
        std::uint32_t value = 0;
        for (int byte = 3; byte >= 0; --byte)
            value = (value << 8) | static_cast<unsigned char>(bytes_[static_cast<std::size_t>(position + byte)]);
        return static_cast<std::int32_t>(value);
    }

    // Whether offset is 0 or a block start; a problem naming where it was found otherwise.
    bool names(std::int32_t offset, const std::string& where) {
        if (offset == 0 || blocks_.count(offset)) return true;
        problem(where + " names " + std::to_string(offset));
        return false;
    }

    // Splits a payload of <key:value> items at the first colon, so <A:B:C> gives A and B:C. An
    // item without a colon has its whole text as key and value, and an unclosed one ends the list.
    Items itemsAt(std::int64_t offset) const {
        const std::string payload = bytes_.substr(static_cast<std::size_t>(offset + 4),
                                                  static_cast<std::size_t>(wordAt(offset)));
        Items items;
        std::size_t at = 0;
        while ((at = payload.find('<', at)) != std::string::npos) {
            const std::size_t close = payload.find('>', at);
            if (close == std::string::npos) break;
            const std::string item = payload.substr(at + 1, close - at - 1);
            const std::size_t colon = item.find(':');
            items.emplace_back(item.substr(0, colon), colon == std::string::npos ? item : item.substr(colon + 1));
            at = close + 1;
        }
        return items;
    }

    void auditModule(std::int32_t offset, const std::string& where) {
        for (const auto& [key, value] : itemsAt(offset)) {
            const bool layer = isOneOf(key, kLayerKeys);
            if (!layer && !isOneOf(key, kDataKeys)) continue;
            const std::int32_t target = std::atoi(value.c_str());
            // The order matters: names() must accept the offset before the layer's block is
            // opened, since itemsAt relies on a valid block start.
            if (names(target, where + " " + key) && layer && target != 0) auditModule(target, where + " " + key);
        }
    }

    std::string bytes_;
    std::set<std::int64_t> blocks_;
    std::vector<std::string> problems_;
};

}  // namespace

// A file that cannot be opened yields no bytes and so reports "file too short".
std::vector<std::string> auditOffsets(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return Audit(bytes.str()).run();
}

}  // namespace notecore::test
