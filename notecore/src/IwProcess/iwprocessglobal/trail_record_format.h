#pragma once
// The stroke record and the TOTALPATH block, as named constants. docs/notecore-strokes.md
// describes both in prose.
//
//   offset 0     header, kRecordHeaderSize bytes (int32 fields and two 52-byte text slots)
//   offset 208   body: items 1 to 9 (mandatory), then items 10 to 26 (optional tail), field
//                after field, no padding; every count and length is an int32
//
// Every integer is little-endian two's complement; floats are IEEE-754 little-endian.

#include <cstddef>
#include <cstdint>

namespace notecore::trail_record {

// Header offsets of the current layout (and of every older one).
inline constexpr std::size_t kPenTypeOffset = 0;  // then 11 more int32: penColor ... layer
inline constexpr std::size_t kHeaderIntCount = 12;
inline constexpr std::size_t kPredictNameOffset = 48;
inline constexpr std::size_t kRecogCornersOffset = 100;  // upLeft x, y, key x, y, downRight x, y
inline constexpr std::size_t kDigitizerTypeOffset = 124;
inline constexpr std::size_t kMaxXOffset = 128;
inline constexpr std::size_t kMaxYOffset = 132;
inline constexpr std::size_t kReservedTextOffset = 136;
inline constexpr std::size_t kEmrPointAxisOffset = 188;  // then chapter, position, offset x, y
inline constexpr std::size_t kRecordHeaderSize = 208;
// A text slot holds at most kTextSlotSize - 1 bytes and a zero byte; a slot without a zero
// byte ends at its last byte.
inline constexpr std::size_t kTextSlotSize = 52;
inline constexpr std::size_t kMaxSlotText = kTextSlotSize - 1;

// Items of the body, widths in bytes.
inline constexpr std::size_t kWordSize = 4;                 // every count and length
inline constexpr std::size_t kDisableAreaSize = 24;         // 1: six int32
inline constexpr std::size_t kPointSize = 8;                // 2, 6: int32 x, y
inline constexpr std::size_t kPressureSize = 2;             // 3: uint16
inline constexpr std::size_t kAngleSize = 4;                // 4: int16 x, y
inline constexpr std::size_t kDrawBitSize = 1;              // 5: one byte per bit, 0 or 1
inline constexpr std::size_t kGraySize = 4;                 // 7: int32
inline constexpr std::size_t kStatusValuesSize = 13 * 4;    // 8: status, copy, number, 2 angles, 2 rects
inline constexpr std::size_t kControlNumSize = 4;           // 9: int32
inline constexpr std::size_t kGroupFieldsSize = 9;          // 10: group number, nest, end byte
inline constexpr std::size_t kRenderFlagSize = 1;           // 11
inline constexpr std::size_t kFloatPointSize = 8;           // 12 contour points, 26: float32 x, y
inline constexpr std::size_t kReservedQuadSize = 16;        // 13: four int32
inline constexpr std::size_t kReservedIndexSize = 4;        // 14
inline constexpr std::size_t kReservedRatioSize = 8;        // 15: float64
inline constexpr std::size_t kReservedFlagNeeds = 8;        // 16: one byte, read only with 8 left
inline constexpr std::size_t kReservedValueSize = 4;        // 17
inline constexpr std::size_t kReservedNumSize = 4;          // 18: int32
inline constexpr std::size_t kPageSizeFieldsSize = 8;       // 19: width, height
inline constexpr std::size_t kTrailTypeSize = 4;            // 20
inline constexpr std::size_t kReservedByteNeeds = 4;        // 21: one byte, read only with 4 left
inline constexpr std::size_t kDrawVersionSize = 4;          // 25
// 22 to 24: kind text, kind bitmap, reserved data: length, then the bytes.

// The size of a record whose sequences and byte strings are all empty: the header, every
// fixed field and every count and length word of the body.
inline constexpr std::size_t kEmptyRecordSize = 364;

// Older layouts differ only in these: layout 0001 has 4 spare bytes after the header, and
// layouts 0001, 0002 and 016 store pressures, angles and draw bits as int32 each.
inline constexpr std::size_t kSpareHeaderBytes0001 = 4;
inline constexpr std::size_t kWidePressureSize = 4;
inline constexpr std::size_t kWideAngleSize = 8;
inline constexpr std::size_t kWideDrawBitSize = 4;

}  // namespace notecore::trail_record

namespace notecore::total_path {

// The TOTALPATH block is a container block; offsets here count from its payload, after the
// block's length word.
//   plain:  int32 N, then N entries
//   packed: int32 kPackedMarker, N, raw length R, packed length P, then P bytes of one LZ4 block
//           holding the N entries
// An entry is an int32 record length L and L bytes of one stroke record.
inline constexpr std::int32_t kPackedMarker = -1;
inline constexpr std::size_t kPackedHeaderSize = 16;
// LZ4 never expands a block by more than this factor (plus a few bytes).
inline constexpr std::int64_t kLz4MaxRatio = 255;
inline constexpr std::int64_t kLz4RatioSlack = 16;

}  // namespace notecore::total_path
