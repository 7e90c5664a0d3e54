#pragma once
// Stroke records and TOTALPATH blocks built field by field from the record format, for tests:
//
//     StrokeFields stroke;
//     stroke.points = {{10, 20}, {11, 21}};
//     StrokeRecord record(stroke, StrokeLayout::Current, 9);   // ends after m_controlNums
//     record.setWord(3, -1);                                   // a negative pressures count
//     const std::string block = plainTotalPath({record.bytes()});
//
// Body items are numbered as the format numbers them: 1 disableAreaList ... 26 fill
// directions. The builder checks nothing, so it makes broken records as easily as good ones.
// It shares no code with notecore.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace iw::test {

// Every field of one stroke as a record stores it, at the values of a new stroke.
struct StrokeFields {
    // Header.
    std::int32_t penType = 0, penColor = 0, thickness = 0, recMod = 0, fontWidth = 32, fontHeight = 32;
    std::int32_t flagPenUp = 0, pageNum = 0, trailNum = 0, flagSpecial = 0, preNum = 5000, layer = 0;
    std::string predictName = "others";  // written into its 52-byte slot as given (cut to 52)
    std::array<std::int32_t, 6> recogCorners{};  // up-left x, y, key x, y, down-right x, y
    std::int32_t digitizerType = -1, maxX = 0, maxY = 0;
    std::string reservedText;
    std::int32_t axis = 1, chapter = 0, position = 0, offsetX = 0, offsetY = 0;
    // Body items 1 to 9. Pressures, angles and draw bits are written at the layout's width.
    std::vector<std::array<std::int32_t, 6>> disableAreas;
    std::vector<std::array<std::int32_t, 2>> points;
    std::vector<std::int32_t> pressures;
    std::vector<std::array<std::int32_t, 2>> angles;
    std::vector<std::int32_t> drawBits;
    std::vector<std::array<std::int32_t, 2>> epaPoints;
    std::vector<std::int32_t> epaGrays;
    // status, copy, number in page, before/after angle, before rect x y w h, after rect x y w h
    std::array<std::int32_t, 13> statusValues{0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1};
    std::vector<std::int32_t> controlNums;
    // Items 10 to 26.
    std::int32_t groupNum = 0, groupNest = 0;
    std::uint8_t groupEnd = 0, renderFlag = 1;
    std::vector<std::vector<std::array<float, 2>>> contours;
    std::vector<std::array<std::int32_t, 4>> reservedQuads;
    std::int32_t reservedIndex = -1;
    double reservedRatio = 1.0;
    std::uint8_t reservedFlag = 0;
    std::int32_t reservedValue = 0;
    std::vector<std::int32_t> reservedNums;
    std::int32_t pageWidth = 1404, pageHeight = 1872, trailType = 0;
    std::uint8_t reservedByte = 0;
    std::string kindInfo = "none", kindBitmap = "none", reservedData;
    std::int32_t drawVersion = 1;
    std::vector<std::array<float, 2>> fillDirections;
};

// The current layout and the five older ones, oldest first.
enum class StrokeLayout { Layout0001, Layout0002, Layout016, Layout007, Layout010, Current };

class StrokeRecord {
public:
    static constexpr int kLastItem = 26;

    // The record of the fields in the layout, ended after body item lastItem (0: the header
    // alone) or after the layout's own last item, whichever comes first.
    explicit StrokeRecord(const StrokeFields& fields, StrokeLayout layout = StrokeLayout::Current,
                          int lastItem = kLastItem);

    const std::string& bytes() const { return bytes_; }
    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }
    // Where body item starts; past the last item written, the record's size.
    std::int32_t itemOffset(int item) const;
    // Overwrites the count or length word at the start of item.
    void setWord(int item, std::int32_t value);
    void patchInt32(std::int32_t offset, std::int32_t value);

private:
    std::string bytes_;
    std::vector<std::int32_t> itemOffsets_;  // index 0 unused
};

// The payload of a plain TOTALPATH block (the bytes after its length word): the count, then
// each record's length and bytes.
std::string plainTotalPath(const std::vector<std::string>& records);
// The packed form: -1, the count, the raw and packed lengths, one LZ4 block of the entries
// made with LZ4_compress_default.
std::string packedTotalPath(const std::vector<std::string>& records);

}  // namespace iw::test
