// Titles of old notes turned into title strokes and drawn into the main layer by code.

#include "IwProcess/IwFileProcess/iwdatafile/title_redraw.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"

#include "note_fixture/rle_stream_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace notecore {
namespace {

using iw::test::referenceRleEncode;

constexpr std::size_t kWidth = 1404;
// A decoded page is one byte per pixel, row after row: 1404 * 1872 = 2628288 bytes.
constexpr std::size_t kPixels = kWidth * 1872;

// Pixel (x, y) lies at y * 1404 + x. Each replace swaps width bytes for width bytes, so the page
// keeps its length. Nothing is clipped: x + width must not exceed 1404, or the run continues at
// the start of the next row.
void fill(std::string& page, std::size_t x, std::size_t y, std::size_t width, std::size_t height, char value) {
    for (std::size_t row = y; row < y + height; ++row) page.replace(row * kWidth + x, width, width, value);
}

IwLayerFeature layerWith(const std::string& stream) {
    IwLayerFeature layer;
    layer.LAYERBITMAP = 300;
    layer.m_p_comopressData.assign(stream.begin(), stream.end());
    // The buffer carries one zero byte after the stream that the length leaves out, so the buffer
    // is one longer than m_lenCompressData.
    layer.m_p_comopressData.push_back(0);
    layer.m_lenCompressData = stream.size();
    return layer;
}

IwTitleFeature titleWith(const std::string& stream, std::string rect) {
    IwTitleFeature title;
    title.TITLERECT = rect;
    // Both rectangles get the same text, so these tests cannot show which of the two a result was
    // taken from.
    title.TITLERECTORI = rect;
    title.TITLESTYLE = 1048254;
    title.TITLEBITMAP = 500;
    title.m_p_compressTitle.assign(stream.begin(), stream.end());
    // Laid out like the layer's buffer: a closing zero that m_l_compressTitle does not count.
    title.m_p_compressTitle.push_back(0);
    title.m_l_compressTitle = stream.size();
    return title;
}

std::string layerStream(const IwLayerFeature& layer) {
    // Built from the stored length and not from the vector's size, which leaves out the closing
    // zero and allows direct comparison with an encoded page.
    return {reinterpret_cast<const char*>(layer.m_p_comopressData.data()), static_cast<std::size_t>(layer.m_lenCompressData)};
}

TEST(TitleRedraw, TitleStrokeCarriesTheRecordsRectanglesAndStyle) {
    const IwTitleFeature title = titleWith("", "120,45,300,60");
    const TrailContainer trail = titleStrokeFromRecord(title, 3, 20967, 15725);
    EXPECT_EQ(trail.m_trailType, 1048254);
    EXPECT_EQ(trail.pageNum, 3);
    EXPECT_EQ(trail.layer, 0);
    EXPECT_EQ(trail.m_renderFlag, 1);
    const std::vector<std::string> fields = decodeKindFields(trail.m_kindInfo);
    // There are 14 fields. Counting from 0, field 2 repeats the stroke type as text, fields 4 and
    // 5 hold the two rectangles, and field 10 is "0"; the others read "none".
    EXPECT_EQ(fields, (std::vector<std::string>{"none", "none", "1048254", "none", "120,45,300,60", "120,45,300,60",
                                                "none", "none", "none", "none", "0", "none", "none", "none"}));
    // The expected corners come from the same mapping function, so this checks how the stroke uses
    // the mapped rectangle, not the mapping's own numbers.
    const Rect d = mapRectToDigitizer({120, 45, 300, 60}, 20967, 15725, 1000, "IBIS");
    EXPECT_EQ(trail.m_points, (std::vector<IntPoint>{{d.x, d.y}, {d.x + d.width, d.y + d.height}}));
    // Pressures and draw flags run parallel to the points, so two corners need two entries in
    // each.
    EXPECT_EQ(trail.pressures, (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(trail.flagDraw, (std::vector<bool>{true, true}));
}

TEST(TitleRedraw, TitlePixelsLandOnlyOnBlankCanvasAndStoredCodesStay) {
    // The main layer: old grey (0x30, stored as code 0x63) over a band that the title crosses.
    std::string main(kPixels, '\xFF');
    // The band covers x 100 to 299 and y 40 to 59. The title starts at (120, 45), so they overlap
    // in x 120 to 299, y 45 to 59, and there the old grey has to stay.
    fill(main, 100, 40, 200, 20, '\x30');
    // The title: black (0x61) over its rectangle, the old grey 0x67 (0x31) in one row.
    std::string titlePage(kPixels, '\xFF');
    fill(titlePage, 120, 45, 300, 60, '\x00');
    // Row 100 lies below the band, so this grey lands on blank canvas and has to show up in the
    // result.
    fill(titlePage, 120, 100, 300, 1, '\x31');

    IwLayerFeature layer = layerWith(referenceRleEncode(main));
    ASSERT_EQ(redrawTitlesIntoLayer(layer, {titleWith(referenceRleEncode(titlePage), "120,45,300,60")}),
              TitleRedraw::Done);

    // The expected page is the title page with every non-blank pixel of the old layer laid over
    // it; a title pixel shows only where the layer was 0xFF.
    std::string expected = titlePage;
    for (std::size_t at = 0; at < kPixels; ++at) {
        if (main[at] != '\xFF') expected[at] = main[at];
    }
    // The streams are compared instead of the pixels, so the layer must be encoded byte for byte
    // as the reference encoder does it.
    EXPECT_EQ(layerStream(layer), referenceRleEncode(expected));
    EXPECT_NE(layerStream(layer).find("\x63"), std::string::npos);
    // The rebuilt buffer must end in the uncounted zero again, as the one passed in did.
    EXPECT_EQ(layer.m_p_comopressData.back(), 0);
}

TEST(TitleRedraw, LayerWithoutBitmapStartsBlank) {
    std::string titlePage(kPixels, '\xFF');
    fill(titlePage, 0, 0, 10, 2, '\x00');
    // A default layer has no bitmap and no stream. It counts as a page full of 0xFF, so the
    // outcome is the title page itself.
    IwLayerFeature layer;
    ASSERT_EQ(redrawTitlesIntoLayer(layer, {titleWith(referenceRleEncode(titlePage), "0,0,10,2")}), TitleRedraw::Done);
    EXPECT_EQ(layerStream(layer), referenceRleEncode(titlePage));
}

TEST(TitleRedraw, StreamsThatDoNotFitThePageLeaveTheLayerUnchanged) {
    // A single run one pixel longer than the page, the smallest possible overrun.
    const std::string tooLong = iw::test::RleStreamBuilder().run(0x00, kPixels + 1).bytes();
    const std::string blank = referenceRleEncode(std::string(kPixels, '\xFF'));

    IwLayerFeature overrunLayer = layerWith(tooLong);
    // The title is valid here, so the result can only come from the layer's stream. Below it is
    // the other way round: a valid layer and a title that cannot be decoded.
    EXPECT_EQ(redrawTitlesIntoLayer(overrunLayer, {titleWith(blank, "0,0,1,1")}), TitleRedraw::LayerNotDecoded);
    EXPECT_EQ(layerStream(overrunLayer), tooLong);

    IwLayerFeature layer = layerWith(blank);
    EXPECT_EQ(redrawTitlesIntoLayer(layer, {titleWith(tooLong, "0,0,1,1")}), TitleRedraw::TitleNotDecoded);
    // A title without any stream is refused in the same way as one whose stream is too long.
    EXPECT_EQ(redrawTitlesIntoLayer(layer, {IwTitleFeature{}}), TitleRedraw::TitleNotDecoded);
    EXPECT_EQ(layerStream(layer), blank);
}

}  // namespace
}  // namespace notecore
