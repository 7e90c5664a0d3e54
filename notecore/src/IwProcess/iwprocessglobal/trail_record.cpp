/*
 * Writes one stroke as a flat byte record and gives the size of that record beforehand. The record
 * is a header of fixed size, with fields at fixed offsets, followed by a body of counted lists and
 * single values in a fixed order. A caller asks dataSize, provides that many bytes and then calls
 * trail2Data, so the size sums and the writing code have to change together. Reading is handed to
 * readTrailRecord with the current layout.
 */
#include "IwProcess/iwprocessglobal/trail_record.h"

#include "IwProcess/iwprocessglobal/record_bytes.h"
#include "IwProcess/iwprocessglobal/trail_record_format.h"
#include "IwProcess/iwprocessglobal/trail_record_reader.h"
#include "log/note_log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace notecore {

using namespace trail_record;

namespace {

// Narrows before multiplying, so that the products in dataSize are 32-bit as well as the sum.
std::uint32_t count32(std::size_t count) { return static_cast<std::uint32_t>(count); }

// The text and its zero byte into a zero-filled slot; longer text is cut with a warning.
void putTextSlot(unsigned char* slot, std::string_view text, const char* field) {
    if (text.size() > kMaxSlotText) {
        NOTE_LOG(WARNING) << field << " longer than " << kMaxSlotText << " bytes, cut";
        text = text.substr(0, kMaxSlotText);
    }
    // Only the text is copied; its zero byte and the padding are the zeros the header array was
    // created with.
    std::memcpy(slot, text.data(), text.size());
}

void writeHeader(const TrailContainer& t, RecordWriter& out) {
    // Built apart and zeroed, because the groups below go to their own offsets: whatever none of
    // them covers is written as zero, not as leftover memory.
    std::array<unsigned char, kRecordHeaderSize> header{};
    RecordWriter fields(header.data());
    // The order is the format. These are 12 words, 48 bytes from the start of the record, with
    // penColor at 4 and layer at 44.
    for (std::int32_t value : {t.penType, t.penColor, t.m_thickness, t.recMod, t.fontWidth, t.fontHeight, t.flagPenUp,
                               t.pageNum, t.trailNum, t.flagSpecial, t.preNum, t.layer}) {
        fields.putInt32(value);
    }
    putTextSlot(header.data() + kPredictNameOffset, t.m_recogResult.predictName, "predictName");
    RecordWriter corners(header.data() + kRecogCornersOffset);
    const RecogResultData& recog = t.m_recogResult;
    for (std::int32_t value : {recog.upLeftPointX, recog.upLeftPointY, recog.keyPointX, recog.keyPointY,
                               recog.downRightPointX, recog.downRightPointY, t.emrDigitizerType, t.maxX, t.maxY}) {
        corners.putInt32(value);
    }
    putTextSlot(header.data() + kReservedTextOffset, t.m_reservedText, "m_reservedText");
    RecordWriter anchor(header.data() + kEmrPointAxisOffset);
    for (std::int32_t value : {t.m_emrPointAxis, t.m_mupdfChapter, t.m_mupdfPosition, t.m_mupdfOffsetX, t.m_mupdfOffsetY}) {
        anchor.putInt32(value);
    }
    out.putBytes(header.data(), header.size());
}

// An empty list still writes its count word, so the fields after it can be found.
template <typename Sequence, typename PutItem>
void putCounted(RecordWriter& out, const Sequence& items, PutItem putItem) {
    out.putCount(items.size());
    for (const auto& item : items) putItem(item);
}

void putRect(RecordWriter& out, const Rect& rect) {
    for (std::int32_t value : {rect.x, rect.y, rect.width, rect.height}) out.putInt32(value);
}

void putByteString(RecordWriter& out, const std::string& bytes) {
    out.putCount(bytes.size());
    out.putBytes(bytes.data(), bytes.size());
}

// Nothing in the body is tagged: a field is found only by what precedes it, so moving or inserting
// one shifts all that follow. A new field also has to be counted in dataSize.
void writeBody(const TrailContainer& t, RecordWriter& out) {
    const auto putPoint = [&](const IntPoint& p) {
        out.putInt32(p.x);
        out.putInt32(p.y);
    };
    const auto putFloatPoint = [&](const FloatPoint& p) {
        out.putFloat32(p.x);
        out.putFloat32(p.y);
    };
    const auto putInt = [&](std::int32_t value) { out.putInt32(value); };
    // Writes the values of one element without a count of their own, so each element must hold the
    // fixed number of values that dataSize multiplies by.
    const auto putInts = [&](const auto& values) {
        for (std::int32_t value : values) out.putInt32(value);
    };

    putCounted(out, t.disableAreaList, putInts);
    putCounted(out, t.m_points, putPoint);
    putCounted(out, t.pressures, [&](std::uint16_t value) { out.putUint16(value); });
    putCounted(out, t.angles, [&](const AnglePair& angle) {
        out.putInt16(angle.angleX);
        out.putInt16(angle.angleY);
    });
    putCounted(out, t.flagDraw, [&](bool bit) { out.putUint8(bit ? 1 : 0); });
    putCounted(out, t.epaPoints, putPoint);
    putCounted(out, t.epaGrays, putInt);
    for (std::int32_t value : {t.m_trailStatus, t.m_copy, t.m_trailNumInPage, t.m_beforeShiftAngle, t.m_afterShiftAngle}) {
        out.putInt32(value);
    }
    putRect(out, t.m_beforeShiftRect);
    putRect(out, t.m_afterShiftRect);
    putCounted(out, t.m_controlNums, putInt);
    out.putInt32(t.m_groupNum);
    out.putInt32(t.m_groupNest);
    out.putUint8(t.m_groupEnd);
    out.putUint8(t.m_renderFlag);
    // Nested counts: the number of contours, then for each its number of points and the points.
    // Contours of 3 and 0 points take 4 + (4 + 24) + (4 + 0) = 36 bytes.
    putCounted(out, t.PointContour, [&](const std::vector<FloatPoint>& contour) { putCounted(out, contour, putFloatPoint); });
    putCounted(out, t.m_reservedQuads, putInts);
    out.putInt32(t.m_reservedIndex);
    out.putFloat64(t.m_reservedRatio);
    out.putUint8(t.m_reservedFlag);
    out.putInt32(t.m_reservedValue);
    putCounted(out, t.m_reservedNums, putInt);
    out.putInt32(t.m_pageWidth);
    out.putInt32(t.m_pageHeight);
    out.putInt32(t.m_trailType);
    out.putUint8(t.m_reservedByte);
    putByteString(out, t.m_kindInfo);
    putByteString(out, t.m_kindBitmap);
    putByteString(out, t.m_reservedData);
    out.putInt32(t.m_drawVersion);
    putCounted(out, t.m_MarkPenDFillDir, putFloatPoint);
}

}  // namespace

// kEmptyRecordSize has to cover the header, the single fields and the count word of each outer
// list, since only the items are added here. Ten points, ten pressures and ten angles add 80 + 20
// + 40 = 140 bytes.
std::int32_t TrailContainer::dataSize() const {
    // Unsigned 32-bit arithmetic, as the format defines it.
    std::uint32_t size = kEmptyRecordSize;
    size += count32(kDisableAreaSize) * count32(disableAreaList.size());
    size += count32(kPointSize) * count32(m_points.size());
    size += count32(kPressureSize) * count32(pressures.size());
    size += count32(kAngleSize) * count32(angles.size());
    size += count32(kDrawBitSize) * count32(flagDraw.size());
    size += count32(kPointSize) * count32(epaPoints.size());
    size += count32(kGraySize) * count32(epaGrays.size());
    size += count32(kControlNumSize) * count32(m_controlNums.size());
    // Each contour brings its own count word, which an empty record does not have, so it is added
    // here even for a contour without points.
    for (const auto& contour : PointContour) size += count32(kWordSize) + count32(kFloatPointSize) * count32(contour.size());
    size += count32(kReservedQuadSize) * count32(m_reservedQuads.size());
    size += count32(kReservedNumSize) * count32(m_reservedNums.size());
    size += count32(m_kindInfo.size()) + count32(m_kindBitmap.size()) + count32(m_reservedData.size());
    size += count32(kFloatPointSize) * count32(m_MarkPenDFillDir.size());
    // A total above 2147483647 comes out negative; encodeTotalPathBlock casts it back to unsigned
    // before use.
    return static_cast<std::int32_t>(size);
}

// buffer must have room for trail.dataSize() bytes: the writer is given only a pointer and cannot
// tell where the buffer ends.
void trail2Data(const TrailContainer& trail, unsigned char* buffer) {
    RecordWriter out(buffer);
    writeHeader(trail, out);
    writeBody(trail, out);
}

// Has the signature of TrailRecordReader, so it can be passed as the reader of a block; there a
// result of 0 means the record was accepted.
std::int32_t data2Trail(const unsigned char* data, std::int32_t length, TrailContainer& trail) {
    return readTrailRecord(data, length, trail, kCurrentRecordLayout);
}

}  // namespace notecore
