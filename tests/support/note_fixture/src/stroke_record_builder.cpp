/*
 * Serialises stroke records in several layouts, and lists of records in a plain and an LZ4-packed
 * form. A record is a header followed by numbered items in ascending order; the layout decides how
 * many items there are and how wide some values are. While writing, the constructor notes where
 * each item starts, and the patching methods later use those offsets to overwrite single words in
 * the finished bytes.
 */
#include "note_fixture/stroke_record_builder.h"

#include "note_fixture/note_file_builder.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace iw::test {
namespace {

// What differs between layouts: the last item written, and two switches that change the byte
// count.
struct LayoutShape {
    int lastItem;
    bool spareHeaderWord;  // 4 unused bytes after the 208-byte header
    bool widePerPoint;     // pressures, angles and draw bits as int32 each
};

LayoutShape shapeOf(StrokeLayout layout) {
    switch (layout) {
    case StrokeLayout::Layout0001: return {7, true, true};
    case StrokeLayout::Layout0002: return {9, false, true};
    case StrokeLayout::Layout016: return {10, false, true};
    case StrokeLayout::Layout007: return {10, false, false};
    case StrokeLayout::Layout010: return {20, false, false};
    case StrokeLayout::Current: break;
    }
    // Current stops at the last known item and uses the narrow per-point values.
    return {StrokeRecord::kLastItem, false, false};
}

// Append-only output buffer. Its length so far is also the offset of whatever is written next.
class Bytes {
public:
    void i32(std::int32_t value) { text += int32Bytes(value); }
    void u8(std::uint8_t value) { text += static_cast<char>(value); }
    // Keeps the low 16 bits, low byte first: 0x1234 is written as 34 12, and -2 as FE FF.
    void i16(std::int32_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        u8(static_cast<std::uint8_t>(bits & 0xFF));
        u8(static_cast<std::uint8_t>(bits >> 8));
    }
    // Writes the bit pattern, not a converted number: 1.0f goes out as the word 0x3F800000.
    void f32(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        i32(static_cast<std::int32_t>(bits));
    }
    // The 64-bit pattern goes out as two words, the low half first.
    void f64(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        i32(static_cast<std::int32_t>(bits & 0xFFFFFFFF));
        i32(static_cast<std::int32_t>(bits >> 32));
    }
    // Takes 52 bytes whatever the text: longer text is cut, shorter text is filled with zeros.
    // Text of 52 bytes or more leaves no terminating zero.
    void slot(const std::string& value) {
        std::string field = value.substr(0, 52);
        field.resize(52, '\0');
        text += field;
    }
    void count(std::size_t value) { i32(static_cast<std::int32_t>(value)); }
    // An empty value still writes its zero count.
    void bytes(const std::string& value) {
        count(value.size());
        text += value;
    }

    std::string text;
};

// Without recogCorners this is 184 bytes: 12 + 3 + 5 words and two 52-byte slots. The write order
// is the format, so moving a field shifts all that follow it.
void writeHeader(const StrokeFields& f, bool spareWord, Bytes& out) {
    for (std::int32_t value : {f.penType, f.penColor, f.thickness, f.recMod, f.fontWidth, f.fontHeight, f.flagPenUp,
                               f.pageNum, f.trailNum, f.flagSpecial, f.preNum, f.layer}) {
        out.i32(value);
    }
    out.slot(f.predictName);
    for (std::int32_t value : f.recogCorners) out.i32(value);
    out.i32(f.digitizerType);
    out.i32(f.maxX);
    out.i32(f.maxY);
    out.slot(f.reservedText);
    for (std::int32_t value : {f.axis, f.chapter, f.position, f.offsetX, f.offsetY}) out.i32(value);
    if (spareWord) out.i32(0x5A5A5A5A);
}

// Lists start with their number of elements, not bytes, and that count is an int32 even when the
// elements are narrower.
void writeItem(int item, const StrokeFields& f, bool wide, Bytes& out) {
    switch (item) {
    case 1:
        out.count(f.disableAreas.size());
        for (const auto& area : f.disableAreas) {
            for (std::int32_t value : area) out.i32(value);
        }
        break;
    case 2:
    case 6:
        out.count((item == 2 ? f.points : f.epaPoints).size());
        for (const auto& [x, y] : (item == 2 ? f.points : f.epaPoints)) {
            out.i32(x);
            out.i32(y);
        }
        break;
    case 3:
        out.count(f.pressures.size());
        for (std::int32_t value : f.pressures) wide ? out.i32(value) : out.i16(value);
        break;
    case 4:
        out.count(f.angles.size());
        // Two angles take 4 + 2 * 8 = 20 bytes when wide, 4 + 2 * 4 = 12 otherwise.
        for (const auto& [x, y] : f.angles) {
            wide ? out.i32(x) : out.i16(x);
            wide ? out.i32(y) : out.i16(y);
        }
        break;
    case 5:
        out.count(f.drawBits.size());
        // Narrow draw bits take one byte each, unlike the two of pressures and angles.
        for (std::int32_t value : f.drawBits) wide ? out.i32(value) : out.u8(static_cast<std::uint8_t>(value));
        break;
    case 7:
        out.count(f.epaGrays.size());
        for (std::int32_t value : f.epaGrays) out.i32(value);
        break;
    case 8:
        // No count is written here, so the number of values has to be known from elsewhere.
        for (std::int32_t value : f.statusValues) out.i32(value);
        break;
    case 9:
    case 18:
        out.count((item == 9 ? f.controlNums : f.reservedNums).size());
        for (std::int32_t value : (item == 9 ? f.controlNums : f.reservedNums)) out.i32(value);
        break;
    case 10:
        out.i32(f.groupNum);
        out.i32(f.groupNest);
        out.u8(f.groupEnd);
        break;
    case 11: out.u8(f.renderFlag); break;
    case 12:
        out.count(f.contours.size());
        for (const auto& contour : f.contours) {
            out.count(contour.size());
            for (const auto& [x, y] : contour) {
                out.f32(x);
                out.f32(y);
            }
        }
        break;
    case 13:
        out.count(f.reservedQuads.size());
        for (const auto& quad : f.reservedQuads) {
            for (std::int32_t value : quad) out.i32(value);
        }
        break;
    case 14: out.i32(f.reservedIndex); break;
    case 15: out.f64(f.reservedRatio); break;
    case 16: out.u8(f.reservedFlag); break;
    case 17: out.i32(f.reservedValue); break;
    case 19:
        out.i32(f.pageWidth);
        out.i32(f.pageHeight);
        break;
    case 20: out.i32(f.trailType); break;
    case 21: out.u8(f.reservedByte); break;
    case 22: out.bytes(f.kindInfo); break;
    case 23: out.bytes(f.kindBitmap); break;
    case 24: out.bytes(f.reservedData); break;
    case 25: out.i32(f.drawVersion); break;
    case 26:
        out.count(f.fillDirections.size());
        for (const auto& [x, y] : f.fillDirections) {
            out.f32(x);
            out.f32(y);
        }
        break;
    default: throw std::logic_error("no stroke record item " + std::to_string(item));
    }
}

// Joins the records, each behind its own length: records of 300 and 200 bytes give 4 + 300 + 4 +
// 200 = 508 bytes.
std::string entries(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& record : records) text += int32Bytes(static_cast<std::int32_t>(record.size())) + record;
    return text;
}

}  // namespace

StrokeRecord::StrokeRecord(const StrokeFields& fields, StrokeLayout layout, int lastItem) {
    const LayoutShape shape = shapeOf(layout);
    // The smaller limit wins. lastItem can shorten a layout but not extend it: Layout010 asked for
    // 26 still stops at 20, and asked for 5 stops at 5.
    const int last = std::min(lastItem, shape.lastItem);
    Bytes out;
    writeHeader(fields, shape.spareHeaderWord, out);
    // Index 0 is unused because items count from 1. The extra entry at the end, kLastItem + 1,
    // holds the length of the record.
    itemOffsets_.assign(kLastItem + 2, 0);
    for (int item = 1; item <= kLastItem + 1; ++item) {
        // Noted before the item is written, and for absent items too. With Layout0002, items 10
        // and up all get the offset where the record ends.
        itemOffsets_[item] = static_cast<std::int32_t>(out.text.size());
        if (item <= last) writeItem(item, fields, shape.widePerPoint, out);
    }
    bytes_ = std::move(out.text);
}

// at() throws std::out_of_range for an item outside the table; a negative one turns into a huge
// index and throws as well.
std::int32_t StrokeRecord::itemOffset(int item) const { return itemOffsets_.at(static_cast<std::size_t>(item)); }

void StrokeRecord::setWord(int item, std::int32_t value) { patchInt32(itemOffset(item), value); }

// Four existing bytes give way to four new ones, so the length and the noted item offsets stay
// valid.
void StrokeRecord::patchInt32(std::int32_t offset, std::int32_t value) {
    bytes_.replace(static_cast<std::size_t>(offset), 4, int32Bytes(value));
}

// The record count comes first, then the length-prefixed records.
std::string plainTotalPath(const std::vector<std::string>& records) {
    return int32Bytes(static_cast<std::int32_t>(records.size())) + entries(records);
}

// Compresses the same entries the plain form holds. The count stays outside the packed block.
std::string packedTotalPath(const std::vector<std::string>& records) {
    const std::string raw = entries(records);
    std::string packed(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw.size()))), '\0');
    const int packedSize = LZ4_compress_default(raw.data(), packed.data(), static_cast<int>(raw.size()),
                                                static_cast<int>(packed.size()));
    if (packedSize <= 0) throw std::runtime_error("LZ4_compress_default failed");
    packed.resize(static_cast<std::size_t>(packedSize));
    // The leading -1 stands where the plain form has its count, which tells the two apart. Count,
    // raw size and packed size follow, so the packed block starts at byte 16.
    return int32Bytes(-1) + int32Bytes(static_cast<std::int32_t>(records.size())) +
           int32Bytes(static_cast<std::int32_t>(raw.size())) + int32Bytes(packedSize) + packed;
}

}  // namespace iw::test
