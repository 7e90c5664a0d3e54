// Rescaling the rectangles and text size in the kind texts of title and link strokes.

#include "IwProcess/IwDataProcess/trail_rect_scaling.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "kind_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notecore {
namespace {

using test::kindText;

// Checks how one factor is applied to the Base64 kind text of title and link strokes: to the
// rectangle in part 4, the one in part 5 and the text size in part 10. kindValues lays out the
// plain parts, kindText encodes them and strokeOf puts them in a stroke; after scaleTrailRects2 or
// scaleTrailRects has changed the list in place, decodedParts makes the result comparable again.
// Texts that must not change are compared encoded, character for character.
constexpr std::int32_t kTitle = 1000001;
constexpr std::int32_t kLink24 = 24000000;
constexpr std::int32_t kLink25 = 25000000;
constexpr std::int32_t kTextBox = 5000001;

// Fourteen values (more or fewer where a test says), Base64-encoded and comma-separated, with
// rect as part 4, secondRect as part 5 and textSize as part 10.
std::vector<std::string> kindValues(std::string rect, std::string secondRect, std::string textSize) {
    return {"1", "title text", "2", "3", rect, secondRect, "6", "7", "8", "9", textSize, "11", "12", "13"};
}

std::vector<std::string> decodedParts(const std::string& text) {
    const Base64Decoder codec;
    std::vector<std::string> values;
    // A rewritten text ends in a comma and still has to compare equal to fourteen values, so
    // splitString must give no piece after the last comma.
    for (const std::string& part : splitString(text, ",")) values.push_back(part.empty() ? "" : base64Decode(codec, part));
    return values;
}

TrailContainer strokeOf(std::int32_t trailType, std::string kindInfo) {
    TrailContainer trail;
    trail.m_trailType = trailType;
    trail.m_kindInfo = std::move(kindInfo);
    return trail;
}

TEST(TrailRectScaling, FactorOneLeavesEveryTextAsItWas) {
    const TrailList original = {
        strokeOf(kTitle, kindText(kindValues("100,200,300,40", "1,2,3,4", "12.000000"))),
        strokeOf(kLink25, kindText(kindValues("100,200,300,40", "1,2,3,4", "12.5"), false)),
    };
    // Rewriting would end the second text with a comma and print its size as 12.500000, so
    // equality shows that the text was not touched.
    TrailList trails = original;
    scaleTrailRects2(trails, 1.0);
    EXPECT_EQ(trails, original);
    // Both widths are 1404, so the factor is 1 although the heights differ.
    scaleTrailRects(trails, {0, 0, 1404, 1872}, {0, 0, 1404, 2000});
    EXPECT_EQ(trails, original);
}

TEST(TrailRectScaling, RectanglesAndTextSizeByFactor) {
    const struct {
        const char* name;
        double factor;
        std::int32_t trailType;
        std::string rect, secondRect, textSize;
        // First row: 100 * 1920 / 1404 = 136.75 gives 137, and 200 gives 273.50 and so 274. The
        // size is 16.4102564, which would print as 16.410256; the expected final 7 comes from
        // single precision. In the last row the fifth number of the second rectangle is dropped.
        std::string expectedRect, expectedSecondRect, expectedTextSize;
    } rows[] = {
        {"device change", 1920.0 / 1404.0, kTitle, "100,200,300,40", "100,200,300,40", "12.000000", "137,274,410,55",
         "137,274,410,55", "16.410257"},
        {"half-way rounds away from zero", 0.5, kTitle, "5,-5,5,-5", "3,3,3,3", "3", "3,-3,3,-3", "2,2,2,2", "1.500000"},
        {"link kind 24 keeps its second rectangle", 2.0, kLink24, "1,2,3,4", "5,6,7,8", "1", "2,4,6,8", "5,6,7,8",
         "2.000000"},
        {"link kind 25 scales both", 2.0, kLink25, "1,2,3,4", "5,6,7,8", "1", "2,4,6,8", "10,12,14,16", "2.000000"},
        {"no text size reads as 0", 2.0, kTitle, "1,2,3,4", "5,6,7,8,9", "none", "2,4,6,8", "10,12,14,16",
         "0.000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TrailList trails = {strokeOf(row.trailType, kindText(kindValues(row.rect, row.secondRect, row.textSize)))};
        scaleTrailRects2(trails, row.factor);
        const std::string& text = trails[0].m_kindInfo;
        EXPECT_EQ(text.back(), ',');
        EXPECT_EQ(decodedParts(text), kindValues(row.expectedRect, row.expectedSecondRect, row.expectedTextSize));
    }
}

TEST(TrailRectScaling, OnlyWholeTitleAndLinkTextsAreRewritten) {
    std::vector<std::string> withNone = kindValues("10,10,10,10", "1,2,3,4", "1");
    withNone[7] = "none";
    withNone.push_back("past the fourteenth");
    const std::string textBox = kindText(kindValues("10,10,10,10", "1,2,3,4", "1"));
    // The rectangle is in its place, so the number of parts alone keeps this text as it is.
    const std::string tenParts = kindText({"1", "2", "3", "4", "10,10,10,10", "5", "6", "7", "8", "9"});
    const std::string shortRect = kindText(kindValues("10,10,10", "1,2,3,4", "1"));
    // The strokes to skip come first, so skipping one must not end the pass over the list.
    TrailList trails = {strokeOf(kTextBox, textBox), strokeOf(kTitle, tenParts), strokeOf(kLink25, shortRect),
                        strokeOf(kTitle, kindText(withNone))};
    scaleTrailRects2(trails, 2.0);

    EXPECT_EQ(trails[0].m_kindInfo, textBox) << "neither title nor link";
    EXPECT_EQ(trails[1].m_kindInfo, tenParts) << "fewer than fourteen parts";
    EXPECT_EQ(trails[2].m_kindInfo, shortRect) << "a rectangle of three numbers";
    const std::vector<std::string> parts = splitString(trails[3].m_kindInfo, ",");
    ASSERT_EQ(parts.size(), 14U) << "parts after the fourteenth are dropped";
    EXPECT_EQ(parts[7], "") << "a none part becomes an empty part";
    EXPECT_EQ(decodedParts(trails[3].m_kindInfo)[4], "20,20,20,20");
}

TEST(TrailRectScaling, RectangleFormGivesTheSameRectangles) {
    const std::string text = kindText(kindValues("100,200,300,40", "-5,7,1403,1871", "12.000000"));
    TrailList byFactor = {strokeOf(kTitle, text)};
    TrailList byRects = byFactor;
    scaleTrailRects2(byFactor, 1920.0 / 1404.0);
    // Widths and heights grow by the same ratio here, 1920 / 1404 = 2560 / 1872, so both forms
    // must agree.
    scaleTrailRects(byRects, {0, 0, 1404, 1872}, {0, 0, 1920, 2560});
    EXPECT_EQ(decodedParts(byRects[0].m_kindInfo), decodedParts(byFactor[0].m_kindInfo));
    EXPECT_EQ(decodedParts(byRects[0].m_kindInfo)[4], "137,274,410,55");

    TrailList noWidth = {strokeOf(kTitle, text)};
    // A width of 0 to scale from yields no usable factor, and the text has to stay as it was.
    scaleTrailRects(noWidth, {0, 0, 0, 0}, {0, 0, 1920, 2560});
    EXPECT_EQ(noWidth[0].m_kindInfo, text);
}

}  // namespace
}  // namespace notecore
