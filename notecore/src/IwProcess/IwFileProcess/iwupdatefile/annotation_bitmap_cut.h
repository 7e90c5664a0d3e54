#pragma once
// The title and link bitmaps of 20220013 notes cover a whole 1404 x 1872 page, whatever
// device wrote them. From 20230014 on each holds only its own rectangle: the page is decoded
// with the older code table, the rectangle cut out and encoded again with the current one, so
// the greys (old codes 0x63, 0x64, 0x67, 0x68) come out as their grey values and every other
// code as 0x62.

#include "IwProcess/iwgenericsfunction/heap_pixels.h"
#include "IwProcess/iwgenericsfunction/rect.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace notecore {

inline constexpr std::int32_t kWholePageWidth = 1404;
inline constexpr std::int32_t kWholePageHeight = 1872;
inline constexpr std::uint64_t kWholePagePixels = std::uint64_t{kWholePageWidth} * kWholePageHeight;

// The rectangle of a record's "x,y,width,height" text when it is four decimal integers naming a
// rectangle inside the page with width and height above 0; none otherwise, with an ERROR line
// naming entry. Logs each part as "<logName>.at(rect_enum::x):" and so on.
std::optional<Rect> wholePageCutRect(const std::string& rectText, std::string_view logName, std::string_view entry);

// Decodes a record's whole-page bitmap into a new buffer of pixelCount bytes in *pixels
// (fetchCompressedTitleForUpdate, fetchCompressedLinkForUpdate).
using WholePageDecoder = std::function<bool(unsigned char** pixels, std::uint64_t pixelCount)>;

enum class BitmapCut { Done, NotDecoded, NotEncoded };

// The bitmap cut to its rectangle.
struct CutBitmap {
    HeapPixels stream;
    std::uint64_t length = 0;
};

// Decodes the page (a stream that does not fit the page is NotDecoded), copies rect into an
// image of its own size and encodes it into out. The copy and cut rectangles go to the debug log
// ("copyCimageRect", "copyShadowRect", "realShadowRect").
BitmapCut cutWholePageBitmap(const WholePageDecoder& decode, const Rect& rect, CutBitmap& out);

}  // namespace notecore
