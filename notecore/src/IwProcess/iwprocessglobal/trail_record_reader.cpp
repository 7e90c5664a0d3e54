#include "IwProcess/iwprocessglobal/trail_record_reader.h"

#include "IwProcess/iwprocessglobal/record_bytes.h"
#include "IwProcess/iwprocessglobal/trail_record_format.h"
#include "log/note_log.h"

#include <array>
#include <initializer_list>
#include <string>
#include <type_traits>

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
constexpr std::int32_t kRead = 0;

class RecordReader {
public:
    RecordReader(const unsigned char* data, std::size_t size, TrailContainer& trail, const RecordLayout& layout)
        : cursor_(data, size), trail_(trail), layout_(layout) {}

    std::int32_t read() {
        if (!readHeader()) return fail("trail record header");
        if (!readPerPointItems()) return kMalformed;
        if (layout_.extent == RecordLayout::Extent::ThroughEpaGrays) return kRead;
        if (!readStatusValues()) return fail("m_trailStatus");
        if (!readCounted(trail_.m_controlNums, kControlNumSize, &RecordCursor::readInt32)) return fail("m_controlNums");
        if (layout_.extent == RecordLayout::Extent::ThroughControlNums) return kRead;
        return readTail();
    }

private:
    std::int32_t fail(const char* field) const {
        if (layout_.logsFailures) NOTE_LOG(ERROR) << field;
        return kMalformed;
    }

    bool readInts(std::initializer_list<std::int32_t*> fields) {
        if (!cursor_.has(fields.size() * kWordSize)) return false;
        for (std::int32_t* field : fields) cursor_.readInt32(*field);
        return true;
    }

    bool readHeader() {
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
        cursor_.skip(layout_.headerSize - kRecordHeaderSize);
        checkAxis();
        return true;
    }

    void checkAxis() const {
        if (trail_.m_emrPointAxis == 1) return;
        switch (layout_.axisCheck) {
        case RecordLayout::AxisCheck::None: break;
        case RecordLayout::AxisCheck::Current: NOTE_LOG(ERROR) << "m_emrPointAxis != 1"; break;
        case RecordLayout::AxisCheck::Legacy: NOTE_LOG(ERROR) << std::string(90, 'S'); break;
        }
    }

    // A count, then that many items, each read by readItem. The count is checked against the
    // bytes left before it sizes the sequence.
    template <typename Sequence, typename ReadItem>
    bool readCounted(Sequence& sequence, std::size_t itemSize, ReadItem readItem) {
        std::int32_t count = 0;
        if (!cursor_.readInt32(count) || !cursor_.fits(count, itemSize)) return false;
        sequence.resize(static_cast<std::size_t>(count));
        for (std::size_t index = 0; index < sequence.size(); ++index) {
            typename Sequence::value_type item{};
            if (!readOne(item, readItem)) return false;
            sequence[index] = item;
        }
        return true;
    }

    template <typename Item, typename ReadItem>
    bool readOne(Item& item, ReadItem readItem) {
        if constexpr (std::is_member_function_pointer_v<ReadItem>) return (cursor_.*readItem)(item);
        else return readItem(item);
    }

    bool readPoint(IntPoint& point) { return cursor_.readInt32(point.x) && cursor_.readInt32(point.y); }
    bool readFloatPoint(FloatPoint& point) { return cursor_.readFloat32(point.x) && cursor_.readFloat32(point.y); }
    template <std::size_t Size>
    bool readIntArray(std::array<std::int32_t, Size>& values) {
        for (std::int32_t& value : values) {
            if (!cursor_.readInt32(value)) return false;
        }
        return true;
    }
    // A value of 2 or 4 bytes whose low 16 bits are taken.
    template <typename Int16>
    bool readLow16(Int16& value, std::size_t width) {
        if (width == sizeof(Int16)) return readExact(value);
        std::int32_t wide = 0;
        if (!cursor_.readInt32(wide)) return false;
        value = static_cast<Int16>(wide);
        return true;
    }
    bool readExact(std::uint16_t& value) { return cursor_.readUint16(value); }
    bool readExact(std::int16_t& value) { return cursor_.readInt16(value); }
    bool readDrawBit(bool& bit) {
        std::int32_t value = 0;
        if (layout_.drawBitSize == kDrawBitSize) {
            std::uint8_t byte = 0;
            if (!cursor_.readUint8(byte)) return false;
            value = byte;
        } else if (!cursor_.readInt32(value)) {
            return false;
        }
        bit = value != 0;
        return true;
    }

    // Logs the field's name when the layout logs failures; false.
    bool failed(const char* field) const {
        fail(field);
        return false;
    }

    bool readPerPointItems() {
        TrailContainer& t = trail_;
        const auto point = [this](IntPoint& p) { return readPoint(p); };
        const std::size_t halfAngle = layout_.angleSize / 2;
        if (!readCounted(t.disableAreaList, kDisableAreaSize, [this](DisableArea& a) { return readIntArray(a); })) {
            return failed("disableAreaList");
        }
        if (!readCounted(t.m_points, kPointSize, point)) return failed("m_points");
        if (!readCounted(t.pressures, layout_.pressureSize,
                         [this](std::uint16_t& value) { return readLow16(value, layout_.pressureSize); })) {
            return failed("pressures");
        }
        if (!readCounted(t.angles, layout_.angleSize, [this, halfAngle](AnglePair& angle) {
                return readLow16(angle.angleX, halfAngle) && readLow16(angle.angleY, halfAngle);
            })) {
            return failed("angles");
        }
        if (!readCounted(t.flagDraw, layout_.drawBitSize, [this](bool& bit) { return readDrawBit(bit); })) {
            return failed("flagDraw");
        }
        if (!readCounted(t.epaPoints, kPointSize, point)) return failed("epaPoints");
        if (!readCounted(t.epaGrays, kGraySize, &RecordCursor::readInt32)) return failed("epaGrays");
        return true;
    }

    bool readStatusValues() {
        TrailContainer& t = trail_;
        return readInts({&t.m_trailStatus, &t.m_copy, &t.m_trailNumInPage, &t.m_beforeShiftAngle, &t.m_afterShiftAngle,
                         &t.m_beforeShiftRect.x, &t.m_beforeShiftRect.y, &t.m_beforeShiftRect.width,
                         &t.m_beforeShiftRect.height, &t.m_afterShiftRect.x, &t.m_afterShiftRect.y,
                         &t.m_afterShiftRect.width, &t.m_afterShiftRect.height});
    }

    bool readContours() {
        std::int32_t count = 0;
        cursor_.readInt32(count);
        // Every contour needs at least its point-count word.
        if (!cursor_.fits(count, kWordSize)) return false;
        trail_.PointContour.resize(static_cast<std::size_t>(count));
        for (auto& contour : trail_.PointContour) {
            std::uint32_t points = 0;
            if (!cursor_.readUint32(points) || !cursor_.fits(points, kFloatPointSize)) return false;
            contour.resize(points);
            for (FloatPoint& point : contour) readFloatPoint(point);
        }
        return true;
    }

    // A length word (unsigned), then that many bytes.
    bool readByteString(std::string& text) {
        std::uint32_t size = 0;
        cursor_.readUint32(size);
        return cursor_.fits(size, 1) && cursor_.readBytes(text, size);
    }

    // Items 10 to 26, each read only while the record still holds it; where it ends, reading
    // stops with success.
    std::int32_t readTail() {
        TrailContainer& t = trail_;
        if (!cursor_.has(kGroupFieldsSize)) return kRead;
        readInts({&t.m_groupNum, &t.m_groupNest});
        cursor_.readUint8(t.m_groupEnd);
        if (layout_.extent == RecordLayout::Extent::ThroughGroupFields) return kRead;

        if (!cursor_.readUint8(t.m_renderFlag)) {
            NOTE_LOG(WARNING) << "renderFlag empty";
            return kRead;
        }
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readContours()) return fail("PointContour");
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readCounted(t.m_reservedQuads, kReservedQuadSize, [this](ReservedQuad& q) { return readIntArray(q); })) {
            return fail("m_reservedQuads");
        }
        if (!cursor_.readInt32(t.m_reservedIndex)) return kRead;
        if (!cursor_.readFloat64(t.m_reservedRatio)) return kRead;
        if (!cursor_.has(kReservedFlagNeeds)) return kRead;
        cursor_.readUint8(t.m_reservedFlag);
        if (!cursor_.has(layout_.reservedValueNeeds)) return kRead;
        cursor_.readInt32(t.m_reservedValue);
        if (!cursor_.has(kWordSize)) return kRead;
        if (!readCounted(t.m_reservedNums, kReservedNumSize, &RecordCursor::readInt32)) return fail("m_reservedNums");
        if (!readInts({&t.m_pageWidth, &t.m_pageHeight})) return kRead;
        if (!cursor_.readInt32(t.m_trailType)) return kRead;
        if (layout_.extent == RecordLayout::Extent::ThroughTrailType) return kRead;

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
        if (!readCounted(t.m_MarkPenDFillDir, kFloatPointSize, [this](FloatPoint& p) { return readFloatPoint(p); })) {
            return fail("m_MarkPenDFillDir");
        }
        return kRead;
    }

    RecordCursor cursor_;
    TrailContainer& trail_;
    const RecordLayout& layout_;
};

}  // namespace

TrailContainer unreservedTrail() {
    // A copy of an empty sequence allocates nothing.
    static const TrailContainer blank;
    return blank;
}

std::int32_t readTrailRecord(const unsigned char* data, std::int32_t length, TrailContainer& trail,
                             const RecordLayout& layout) {
    const std::size_t size = length > 0 && data ? static_cast<std::size_t>(length) : 0;
    return RecordReader(data, size, trail, layout).read();
}

}  // namespace notecore
