/*
 * Builds one richly filled stroke in two parallel forms, so that a record made from either can be
 * checked against the other. fullStrokeFields supplies the values, trailOf copies them field by
 * field into a TrailContainer, and recordOf turns that container into bytes. bytesOf and lengthOf
 * then present such bytes as the pointer and signed length used for reading. A field added to the
 * stroke has to be set in fullStrokeFields and copied in trailOf, or the two forms drift apart.
 */
#pragma once
// Strokes for the record tests: the same stroke as the fixture encoder's fields and as the
// library's TrailContainer, and short ways to write and read records.

#include "IwProcess/iwprocessglobal/trail_record.h"
#include "note_fixture/stroke_record_builder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace notecore::test {

using iw::test::StrokeFields;
using iw::test::StrokeLayout;
using iw::test::StrokeRecord;

// A stroke with every body item non-empty: contours of different lengths, a 51-byte predictName,
// kind texts and a byte string holding zero bytes.
inline StrokeFields fullStrokeFields() {
    StrokeFields f;
    f.penType = 11;
    f.penColor = 157;
    f.thickness = 300;
    f.recMod = 2;
    f.fontWidth = 40;
    f.fontHeight = 41;
    f.flagPenUp = 1;
    f.pageNum = 3;
    f.trailNum = 17;
    f.flagSpecial = 5;
    f.preNum = 4;
    f.layer = 2;
    f.predictName = std::string(51, 'p');
    // Three x, y pairs, which trailOf reads as upper left (10, 20), key point (15, 25) and lower
    // right (40, 60).
    f.recogCorners = {10, 20, 15, 25, 40, 60};
    f.digitizerType = 7;
    f.maxX = 20967;
    f.maxY = 15725;
    f.reservedText = "reserved";
    f.axis = 1;
    f.chapter = 2;
    f.position = 300;
    f.offsetX = -4;
    f.offsetY = 9;
    f.disableAreas = {{1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}};
    // Points, pressures, angles and drawBits have four entries each. The values include negative
    // coordinates and the limits of the narrower types in trailOf: 65535 for a pressure, 32767 and
    // -32768 for an angle.
    f.points = {{100, 200}, {101, 202}, {20967, 15725}, {-3, 0}};
    f.pressures = {0, 1024, 65535, 7};
    f.angles = {{-1, 2}, {32767, -32768}, {0, 0}, {5, -5}};
    f.drawBits = {1, 0, 1, 1};
    f.epaPoints = {{7, 8}};
    f.epaGrays = {254, 0, -1};
    // Thirteen values told apart by position alone: status 2, copy 1, number in page 12, shift
    // angles 90 and 180, then the rectangles 1 to 4 and 5 to 8.
    f.statusValues = {2, 1, 12, 90, 180, 1, 2, 3, 4, 5, 6, 7, 8};
    f.controlNums = {3, 17};
    f.groupNum = 4;
    f.groupNest = 2;
    f.groupEnd = 1;
    f.renderFlag = 0;
    // The -0.0f is equal to 0.0f under ==, so losing its sign shows only in a comparison by bits
    // such as expectSameBits.
    f.contours = {{{1.5f, -2.25f}}, {{0.1f, 0.2f}, {3e9f, -1e-9f}, {-0.0f, 7.0f}}};
    f.reservedQuads = {{9, 8, 7, 6}};
    f.reservedIndex = 3;
    f.reservedRatio = 0.75;
    f.reservedFlag = 1;
    f.reservedValue = -12;
    f.reservedNums = {1, 2, 5};
    f.pageWidth = 1920;
    f.pageHeight = 2560;
    f.trailType = 24000001;
    f.reservedByte = 9;
    f.kindInfo = "a,b,c";
    // The explicit length 5 keeps the zero byte and the h after it; without it the string would
    // end at the zero. The letters g and h are not hex digits, so each escape stops before them.
    f.kindBitmap = std::string("c\x05g\x00h", 5);
    // Starts with a zero byte, so without the length 3 it would be an empty string.
    f.reservedData = std::string("\x00\x01\x00", 3);
    f.drawVersion = 3;
    f.fillDirections = {{0.5f, -0.5f}, {1.0f, 0.0f}};
    return f;
}

// The stroke the fields describe, as the library holds it.
inline TrailContainer trailOf(const StrokeFields& f) {
    TrailContainer t;
    t.penType = f.penType;
    t.penColor = f.penColor;
    t.m_thickness = f.thickness;
    t.recMod = f.recMod;
    t.fontWidth = f.fontWidth;
    t.fontHeight = f.fontHeight;
    t.flagPenUp = f.flagPenUp;
    t.pageNum = f.pageNum;
    t.trailNum = f.trailNum;
    t.flagSpecial = f.flagSpecial;
    t.preNum = f.preNum;
    t.layer = f.layer;
    RecogResultData& r = t.m_recogResult;
    r.predictName = f.predictName;
    // Reads indices 0 to 5, so the fields must hold all six corner values.
    r.upLeftPointX = f.recogCorners[0];
    r.upLeftPointY = f.recogCorners[1];
    r.keyPointX = f.recogCorners[2];
    r.keyPointY = f.recogCorners[3];
    r.downRightPointX = f.recogCorners[4];
    r.downRightPointY = f.recogCorners[5];
    t.emrDigitizerType = f.digitizerType;
    t.maxX = f.maxX;
    t.maxY = f.maxY;
    t.m_reservedText = f.reservedText;
    t.m_emrPointAxis = f.axis;
    t.m_mupdfChapter = f.chapter;
    t.m_mupdfPosition = f.position;
    t.m_mupdfOffsetX = f.offsetX;
    t.m_mupdfOffsetY = f.offsetY;
    for (const auto& a : f.disableAreas) t.disableAreaList.push_back({a[0], a[1], a[2], a[3], a[4], a[5]});
    for (const auto& [x, y] : f.points) t.m_points.push_back({x, y});
    // The casts narrow without a check: a pressure of 65536 would become 0, so the fields must
    // stay within 16 bits for both forms to agree.
    for (std::int32_t p : f.pressures) t.pressures.push_back(static_cast<std::uint16_t>(p));
    for (const auto& [x, y] : f.angles) t.angles.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    // Any non-zero value becomes true, so a 2 in the fields could not be told from a 1 here.
    for (std::int32_t bit : f.drawBits) t.flagDraw.push_back(bit != 0);
    for (const auto& [x, y] : f.epaPoints) t.epaPoints.push_back({x, y});
    t.epaGrays = f.epaGrays;
    // Indices 0 to 12 are read in the order fullStrokeFields lists them; a changed order there
    // must be repeated here.
    const auto& s = f.statusValues;
    t.m_trailStatus = s[0];
    t.m_copy = s[1];
    t.m_trailNumInPage = s[2];
    t.m_beforeShiftAngle = s[3];
    t.m_afterShiftAngle = s[4];
    t.m_beforeShiftRect = {s[5], s[6], s[7], s[8]};
    t.m_afterShiftRect = {s[9], s[10], s[11], s[12]};
    t.m_controlNums = f.controlNums;
    t.m_groupNum = f.groupNum;
    t.m_groupNest = f.groupNest;
    t.m_groupEnd = f.groupEnd;
    t.m_renderFlag = f.renderFlag;
    for (const auto& contour : f.contours) {
        // The contour is added before its points are copied, so an empty contour still keeps its
        // place in the list.
        auto& points = t.PointContour.emplace_back();
        for (const auto& [x, y] : contour) points.push_back({x, y});
    }
    for (const auto& q : f.reservedQuads) t.m_reservedQuads.push_back({q[0], q[1], q[2], q[3]});
    t.m_reservedIndex = f.reservedIndex;
    t.m_reservedRatio = f.reservedRatio;
    t.m_reservedFlag = f.reservedFlag;
    t.m_reservedValue = f.reservedValue;
    t.m_reservedNums = f.reservedNums;
    t.m_pageWidth = f.pageWidth;
    t.m_pageHeight = f.pageHeight;
    t.m_trailType = f.trailType;
    t.m_reservedByte = f.reservedByte;
    t.m_kindInfo = f.kindInfo;
    t.m_kindBitmap = f.kindBitmap;
    t.m_reservedData = f.reservedData;
    t.m_drawVersion = f.drawVersion;
    for (const auto& [x, y] : f.fillDirections) t.m_MarkPenDFillDir.push_back({x, y});
    return t;
}

// The record trail2Data writes, as text for byte comparisons.
inline std::string recordOf(const TrailContainer& trail) {
    // trail2Data receives only a pointer, so dataSize must cover everything it writes; the buffer
    // is sized by it beforehand.
    std::string bytes(static_cast<std::size_t>(trail.dataSize()), '\0');
    trail2Data(trail, reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

// The pointer borrows the string's buffer and is valid only while that string lives unchanged.
inline const unsigned char* bytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

inline std::int32_t lengthOf(const std::string& text) { return static_cast<std::int32_t>(text.size()); }

// Float points compared by their bits, so -0.0 and 0.0 differ.
inline void expectSameBits(const std::vector<FloatPoint>& actual, const std::vector<FloatPoint>& expected) {
    // A size mismatch ends this helper before any indexing, but the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < actual.size(); ++index) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[index].x), std::bit_cast<std::uint32_t>(expected[index].x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[index].y), std::bit_cast<std::uint32_t>(expected[index].y));
    }
}

}  // namespace notecore::test
