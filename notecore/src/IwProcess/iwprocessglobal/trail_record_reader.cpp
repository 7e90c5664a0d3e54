/*
 * Parses one stroke record from front to back with a single cursor, filling the caller's stroke as
 * it goes. The header and the body items up to the layout's extent are mandatory, and a shortage
 * there gives -1; the tail may stop at set points and still succeed. Counted lists go through one
 * routine that checks the whole run against the bytes left before sizing anything. The layout
 * decides widths, extent and logging, while the order of the reads is the file format itself and
 * must not change.
 */
#include "IwProcess/iwprocessglobal/trail_record_reader.h"

#include "IwProcess/iwprocessglobal/record_bytes.h"
#include "IwProcess/iwprocessglobal/trail_record_format.h"
#include "log/note_log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace notecore {

using namespace trail_record;

const RecordLayout kCurrentRecordLayout{
    .headerSize = kRecordHeaderSize,
    .pressureSize = kPressureSize,
    .angleSize = kAngleSize,
    .drawBitSize = kDrawBitSize,
    .extent = RecordLayout::Extent::Complete,
    .axisCheck = RecordLayout::AxisCheck::Current,
    .logsFailures = true,
    .reservedValueNeeds = kReservedValueSize,
};

namespace {

constexpr std::int32_t kMalformed = -1;
// Also returned when the tail ends early, so a caller cannot tell from it how many optional items
// were present.
constexpr std::int32_t kRead = 0;

// Decoders of one stored item; the reader has checked that its bytes are there.
constexpr auto decodeInt32 = [](const unsigned char* at) { return loadLittleEndian<std::int32_t>(at); };
constexpr auto decodePoint = [](const unsigned char* at) {
    return IntPoint{decodeInt32(at), decodeInt32(at + kWordSize)};
};
constexpr auto decodeFloat32 = [](const unsigned char* at) {
    return std::bit_cast<float>(loadLittleEndian<std::uint32_t>(at));
};
constexpr auto decodeFloatPoint = [](const unsigned char* at) {
    return FloatPoint{decodeFloat32(at), decodeFloat32(at + kWordSize)};
};
template <std::size_t Size>
constexpr auto decodeIntArray = [](const unsigned char* at) {
    std::array<std::int32_t, Size> values{};
    for (std::size_t index = 0; index < Size; ++index) values[index] = decodeInt32(at + index * kWordSize);
    return values;
};
// A value of 2 or 4 bytes whose low 16 bits are taken.
template <typename Int16>
Int16 decodeLow16(const unsigned char* at, std::size_t width) {
    // A wide value is read as int32 and cut to its low 16 bits: a stored 70000 becomes the
    // pressure 4464, and -1 stays -1 as an angle.
    return width == sizeof(Int16) ? loadLittleEndian<Int16>(at) : static_cast<Int16>(decodeInt32(at));
}

// Items whose stored form is their in-memory form on a little-endian host: a run of them
// stored at their own width is copied as it stands.
template <typename Item>
constexpr bool kStoredAsInMemory = false;
// A type may be listed here only if its members lie in stored order without padding, since readRun
// copies such items as raw bytes.
template <>
constexpr bool kStoredAsInMemory<std::int32_t> = true;
template <>
constexpr bool kStoredAsInMemory<std::uint16_t> = true;
template <>
constexpr bool kStoredAsInMemory<IntPoint> = true;
template <>
constexpr bool kStoredAsInMemory<FloatPoint> = true;
template <>
constexpr bool kStoredAsInMemory<AnglePair> = true;
template <>
constexpr bool kStoredAsInMemory<DisableArea> = true;
template <>
constexpr bool kStoredAsInMemory<ReservedQuad> = true;
// Guards the raw copy: padding or a new member in one of these types would change its size and
// stop the build here.
static_assert(sizeof(IntPoint) == kPointSize && sizeof(FloatPoint) == kFloatPointSize &&
              sizeof(AnglePair) == kAngleSize && sizeof(DisableArea) == kDisableAreaSize &&
              sizeof(ReservedQuad) == kReservedQuadSize && sizeof(std::uint16_t) == kPressureSize);

// Serves one record: the cursor only moves forward, so an instance cannot read twice. It keeps
// references to the stroke and the layout, which must both outlive it.
class RecordReader {
public:
    RecordReader(const unsigned char* data, std::size_t size, TrailContainer& trail, const RecordLayout& layout)
        : cursor_(data, size), trail_(trail), layout_(layout) {}

    std::int32_t read() {
        if (!readHeader()) return fail("trail record header");
        // No fail call here, because readPerPointItems has already logged the list that failed; a
        // second line would be misleading.
        if (!readPerPointItems()) return kMalformed;
        if (layout_.extent == RecordLayout::Extent::ThroughEpaGrays) return kRead;
        if (!readStatusValues()) return fail("m_trailStatus");
        if (!readCounted(trail_.m_controlNums, kControlNumSize, decodeInt32)) return fail("m_controlNums");
        if (layout_.extent == RecordLayout::Extent::ThroughControlNums) return kRead;
        return readTail();
    }

private:
    std::int32_t fail(const char* field) const {
        if (layout_.logsFailures) NOTE_LOG(ERROR) << field;
        return kMalformed;
    }

    // Takes the bytes of all the fields in one step, so either every field is set or none is. The
    // list order is the stored order.
    bool readInts(std::initializer_list<std::int32_t*> fields) {
        const unsigned char* at = cursor_.take(fields.size() * kWordSize);
        if (!at) return false;
        for (std::int32_t* field : fields) {
            *field = decodeInt32(at);
            at += kWordSize;
        }
        return true;
    }

    bool readHeader() {
        // One check covers the whole header, so the results of the reads below can be ignored.
        // They add up to 48 + 52 + 36 + 52 + 20 = 208 bytes.
        if (!cursor_.has(layout_.headerSize)) return false;
        TrailContainer& t = trail_;
        RecogResultData& recog = t.m_recogResult;
        readInts({&t.penType, &t.penColor, &t.m_thickness, &t.recMod, &t.fontWidth, &t.fontHeight, &t.flagPenUp,
                  &t.pageNum, &t.trailNum, &t.flagSpecial, &t.preNum, &t.layer});
        cursor_.readTextSlot(recog.predictName, kTextSlotSize);
        readInts({&recog.upLeftPointX, &recog.upLeftPointY, &recog.keyPointX, &recog.keyPointY, &recog.downRightPointX,
                  &recog.downRightPointY, &t.emrDigitizerType, &t.maxX, &t.maxY});
        cursor_.readTextSlot(t.m_reservedText, kTextSlotSize);
        readInts({&t.m_emrPointAxis, &t.m_mupdfChapter, &t.m_mupdfPosition, &t.m_mupdfOffsetX, &t.m_mupdfOffsetY});
        // Skips the 4 spare bytes of layout 0001 and nothing for the others, leaving the cursor on
        // the first count of the body.
        cursor_.skip(layout_.headerSize - kRecordHeaderSize);
        checkAxis();
        return true;
    }

    // Points in digitizer units (axis 0) are ordinary content: a debug line, once per record.
    void checkAxis() const {
        if (trail_.m_emrPointAxis == 1) return;
        switch (layout_.axisCheck) {
        case RecordLayout::AxisCheck::None: break;
        case RecordLayout::AxisCheck::Current: NOTE_DEBUG_LOG() << "m_emrPointAxis != 1"; break;
        case RecordLayout::AxisCheck::Legacy: NOTE_DEBUG_LOG() << std::string(90, 'S'); break;
        }
    }

    // A count, then that many items of itemSize bytes, each decoded by decodeItem.
    template <typename Sequence, typename DecodeItem>
    bool readCounted(Sequence& sequence, std::size_t itemSize, DecodeItem decodeItem) {
        std::int32_t count = 0;
        // A missing count word is a failure, while a count of 0 is valid and leaves the sequence
        // empty.
        return cursor_.readInt32(count) && readRun(sequence, count, itemSize, decodeItem);
    }

    // count items of itemSize bytes. The whole run is checked against the bytes left before it
    // sizes the sequence, then decoded without further checks.
    template <typename Sequence, typename DecodeItem>
    bool readRun(Sequence& sequence, std::int64_t count, std::size_t itemSize, DecodeItem decodeItem) {
        // Must come before resize: a damaged count of 1000 points with 100 bytes left is refused
        // here instead of allocating for 8000 bytes of items.
        if (!cursor_.fits(count, itemSize)) return false;
        const auto items = static_cast<std::size_t>(count);
        const unsigned char* run = cursor_.take(items * itemSize);
        sequence.resize(items);
        using Item = typename Sequence::value_type;
        if constexpr (std::endian::native == std::endian::little && kStoredAsInMemory<Item>) {
            // The widths must match as well as the type. Wide pressures and angles from older
            // layouts take the decoding loop below, which narrows each value.
            if (itemSize == sizeof(Item)) {
                // An empty vector may have a null data pointer, which memcpy must not be given
                // even for zero bytes.
                if (items != 0) std::memcpy(sequence.data(), run, items * itemSize);
                return true;
            }
        }
        if constexpr (std::is_same_v<Sequence, std::vector<bool>>) {
            // Bit by bit, every write would read and write the same word again; a run of equal
            // bits (most strokes draw every point) is filled a word at a time instead.
            for (std::size_t begin = 0; begin < items;) {
                const bool bit = decodeItem(run + begin * itemSize);
                std::size_t end = begin + 1;
                while (end < items && decodeItem(run + end * itemSize) == bit) ++end;
                // Only runs of true are written, relying on resize having filled a fresh sequence
                // with false. Bytes 1 1 0 1 fill positions 0 to 1, pass over 2, then fill 3.
                if (bit) std::fill(sequence.begin() + static_cast<std::ptrdiff_t>(begin),
                                   sequence.begin() + static_cast<std::ptrdiff_t>(end), true);
                begin = end;
            }
        } else {
            for (std::size_t index = 0; index < items; ++index) sequence[index] = decodeItem(run + index * itemSize);
        }
        return true;
    }

    // Logs the field's name when the layout logs failures; false.
    bool failed(const char* field) const {
        fail(field);
        return false;
    }

    bool readPerPointItems() {
        TrailContainer& t = trail_;
        const std::size_t pressureSize = layout_.pressureSize;
        // An angle pair is two equal halves, x then y: 2 bytes each in a 4-byte pair, 4 bytes each
        // in an 8-byte one.
        const std::size_t halfAngle = layout_.angleSize / 2;
        const std::size_t drawBitSize = layout_.drawBitSize;
        if (!readCounted(t.disableAreaList, kDisableAreaSize, decodeIntArray<6>)) return failed("disableAreaList");
        if (!readCounted(t.m_points, kPointSize, decodePoint)) return failed("m_points");
        if (!readCounted(t.pressures, pressureSize, [pressureSize](const unsigned char* at) {
                return decodeLow16<std::uint16_t>(at, pressureSize);
            })) {
            return failed("pressures");
        }
        if (!readCounted(t.angles, layout_.angleSize, [halfAngle](const unsigned char* at) {
                return AnglePair{decodeLow16<std::int16_t>(at, halfAngle),
                                 decodeLow16<std::int16_t>(at + halfAngle, halfAngle)};
            })) {
            return failed("angles");
        }
        if (!readCounted(t.flagDraw, drawBitSize, [drawBitSize](const unsigned char* at) {
                // Any value other than 0 counts as drawn, at either width.
                return (drawBitSize == kDrawBitSize ? std::int32_t{at[0]} : decodeInt32(at)) != 0;
            })) {
            return failed("flagDraw");
        }
        if (!readCounted(t.epaPoints, kPointSize, decodePoint)) return failed("epaPoints");
        if (!readCounted(t.epaGrays, kGraySize, decodeInt32)) return failed("epaGrays");
        return true;
    }

    // Thirteen int32 values, 52 bytes, mandatory as a block: if fewer remain, none of them is set
    // and read reports the record as malformed.
    bool readStatusValues() {
        TrailContainer& t = trail_;
        return readInts({&t.m_trailStatus, &t.m_copy, &t.m_trailNumInPage, &t.m_beforeShiftAngle, &t.m_afterShiftAngle,
                         &t.m_beforeShiftRect.x, &t.m_beforeShiftRect.y, &t.m_beforeShiftRect.width,
                         &t.m_beforeShiftRect.height, &t.m_afterShiftRect.x, &t.m_afterShiftRect.y,
                         &t.m_afterShiftRect.width, &t.m_afterShiftRect.height});
    }

    bool readContours() {
        std::int32_t count = 0;
        // The result can be ignored because readTail has checked that the count word is there.
        cursor_.readInt32(count);
        // Every contour needs at least its point-count word.
        if (!cursor_.fits(count, kWordSize)) return false;
        trail_.PointContour.resize(static_cast<std::size_t>(count));
        for (auto& contour : trail_.PointContour) {
            // Read unsigned and passed on as a 64-bit count, so a word with its top bit set stays
            // a huge positive number and fails the size check.
            std::uint32_t points = 0;
            if (!cursor_.readUint32(points) || !readRun(contour, points, kFloatPointSize, decodeFloatPoint)) {
                return false;
            }
        }
        return true;
    }

    // A length word (unsigned), then that many bytes.
    bool readByteString(std::string& text) {
        std::uint32_t size = 0;
        cursor_.readUint32(size);
        // The size is compared with the bytes left before the string is filled, so a length beyond
        // the record's end is malformed.
        return cursor_.fits(size, 1) && cursor_.readBytes(text, size);
    }

    // Items 10 to 26, each read only while the record still holds it; where it ends, reading
    // stops with success.
    std::int32_t readTail() {
        // Ending before an item is success, ending inside a counted one is failure: with 3 bytes
        // left at m_kindInfo reading stops with 0, but a length word of 10 followed by 6 bytes
        // gives -1.
        TrailContainer& t = trail_;
        // The two numbers and the end byte are read together or not at all; 8 remaining bytes
        // leave all three untouched.
        if (!cursor_.has(kGroupFieldsSize)) return kRead;
        readInts({&t.m_groupNum, &t.m_groupNest});
        cursor_.readUint8(t.m_groupEnd);
        if (layout_.extent == RecordLayout::Extent::ThroughGroupFields) return kRead;

        // Reached when a record ends right after its group fields, as a 007 record given to the
        // current reader can; that is still a success.
        if (!cursor_.readUint8(t.m_renderFlag)) {
            NOTE_LOG(WARNING) << "renderFlag empty";
            return kRead;
        }
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readContours()) return fail("PointContour");
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readCounted(t.m_reservedQuads, kReservedQuadSize, decodeIntArray<4>)) return fail("m_reservedQuads");
        if (!cursor_.readInt32(t.m_reservedIndex)) return kRead;
        if (!cursor_.readFloat64(t.m_reservedRatio)) return kRead;
        // Eight bytes are required although one is consumed, so at least 7 remain afterwards. The
        // current layout's need of 4 is then always met, while 010, needing 8, stops if exactly 8
        // were left here.
        if (!cursor_.has(kReservedFlagNeeds)) return kRead;
        cursor_.readUint8(t.m_reservedFlag);
        if (!cursor_.has(layout_.reservedValueNeeds)) return kRead;
        cursor_.readInt32(t.m_reservedValue);
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readCounted(t.m_reservedNums, kReservedNumSize, decodeInt32)) return fail("m_reservedNums");
        // Width and height are set as a pair; with only 4 bytes left neither changes.
        if (!readInts({&t.m_pageWidth, &t.m_pageHeight})) return kRead;
        if (!cursor_.readInt32(t.m_trailType)) return kRead;
        if (layout_.extent == RecordLayout::Extent::ThroughTrailType) return kRead;

        // Asks for 4 bytes but consumes one, so as few as 3 may remain, and the next check then
        // ends the record.
        if (!cursor_.has(kReservedByteNeeds)) return kRead;
        cursor_.readUint8(t.m_reservedByte);
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readByteString(t.m_kindInfo)) return fail("m_kindInfo");
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readByteString(t.m_kindBitmap)) return fail("m_kindBitmap");
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readByteString(t.m_reservedData)) return fail("m_reservedData");
        if (!cursor_.readInt32(t.m_drawVersion)) return kRead;
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readCounted(t.m_MarkPenDFillDir, kFloatPointSize, decodeFloatPoint)) return fail("m_MarkPenDFillDir");
        return kRead;
    }

    RecordCursor cursor_;
    TrailContainer& trail_;
    const RecordLayout& layout_;
};

}  // namespace

std::int32_t readTrailRecord(const unsigned char* data, std::int32_t length, TrailContainer& trail,
                             const RecordLayout& layout) {
    // A null pointer or a length of zero or less becomes an empty record, which fails the header
    // check and returns -1 without touching the data.
    const std::size_t size = length > 0 && data ? static_cast<std::size_t>(length) : 0;
    return RecordReader(data, size, trail, layout).read();
}

}  // namespace notecore
