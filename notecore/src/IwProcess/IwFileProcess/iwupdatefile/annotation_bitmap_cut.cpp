/*
 * Checks the rectangle text of a record and cuts that rectangle out of the decoded page into a
 * bitmap of its own. cutWholePageBitmap relies on a rect that wholePageCutRect has accepted, since
 * its row copy does not test bounds itself.
 */
#include "IwProcess/IwFileProcess/iwupdatefile/annotation_bitmap_cut.h"

#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/debug_dump.h"
#include "log/note_log.h"

#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace notecore {
namespace {

constexpr std::array<std::string_view, 4> kPartNames = {"x", "y", "w", "h"};

// from_chars skips no blanks and stops at the first character that is no digit, so " 12" fails
// outright and the end test refuses "12a". A number beyond 32 bits gives an error too. "-5" is
// parsed and left to the caller's range test.
std::optional<std::int32_t> wholeDecimal(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Rect> wholePageCutRect(const std::string& rectText, std::string_view logName, std::string_view entry) {
    const std::vector<std::string> parts = splitString(rectText, ",");
    std::array<std::int32_t, 4> values{};
    for (std::size_t index = 0; index < kPartNames.size(); ++index) {
        // A missing part becomes empty text, which wholeDecimal refuses: "10,20,30" fails at h.
        const std::string part = index < parts.size() ? parts[index] : std::string();
        NOTE_LOG(INFO) << logName << ".at(rect_enum::" << kPartNames[index] << "):" << part;
        const std::optional<std::int32_t> value = wholeDecimal(part);
        if (!value) {
            NOTE_LOG(ERROR) << entry << " rect is not four numbers:" << rectText;
            return std::nullopt;
        }
        values[index] = *value;
    }
    const Rect rect{values[0], values[1], values[2], values[3]};
    // The signs are tested first, so the subtractions cannot overflow as x + width could. With x
    // 1400 a width of 4 still fits and 5 does not.
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.width > kWholePageWidth - rect.x || rect.height > kWholePageHeight - rect.y) {
        NOTE_LOG(ERROR) << entry << " rect is empty or outside the page:" << rectText;
        return std::nullopt;
    }
    return rect;
}

BitmapCut cutWholePageBitmap(const WholePageDecoder& decode, const Rect& rect, CutBitmap& out) {
    // The page's rect goes to the cut image's own (0, 0, width, height).
    const std::string cutRect = rectToText(0, 0, rect.width, rect.height);
    DEBUGLOG(__FILE__, __LINE__, true, "copyCimageRect", rectToText(rect.x, rect.y, rect.width, rect.height));
    DEBUGLOG(__FILE__, __LINE__, true, "copyShadowRect", cutRect);
    DEBUGLOG(__FILE__, __LINE__, true, "realShadowRect", cutRect);
    HeapPixels page;
    if (!decode(page.slot(), kWholePagePixels)) return BitmapCut::NotDecoded;
    const auto width = static_cast<std::size_t>(rect.width);
    HeapPixels cut;
    if (!cut.allocate(std::uint64_t{width} * static_cast<std::uint64_t>(rect.height), 0xFF)) return BitmapCut::NotEncoded;
    for (std::int32_t row = 0; row < rect.height; ++row) {
        // Row 3 of the rect 100,200,50,20 starts at 203 * 1404 + 100 = 285112 in the page and goes
        // to 150 in the cut image, whose rows follow one another without gaps.
        const std::size_t from = static_cast<std::size_t>(rect.y + row) * kWholePageWidth + static_cast<std::size_t>(rect.x);
        std::memcpy(cut.data() + static_cast<std::size_t>(row) * width, page.data() + from, width);
    }
    if (!compresseDataByRLE(cut.data(), std::uint64_t{width} * static_cast<std::uint64_t>(rect.height),
                            out.stream.slot(), out.length))
        return BitmapCut::NotEncoded;
    return BitmapCut::Done;
}

}  // namespace notecore
