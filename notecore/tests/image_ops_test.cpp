// Palettes, merging and compositing of colour matrices, the integer hand-out, image files and
// the rotation, with the operands OpenCV would refuse.

#include "morvo_draw_and_recg/include/tools/png_codec.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::TempFolder;
using testing::Contains;
using testing::HasSubstr;

// The palette entry of every value, through the conversion itself.
std::uint32_t entry(const cv::Mat& colour, int value) { return colour.at<std::uint32_t>(0, value); }

// One row of 256 pixels in which the column number equals the grey value, so after a conversion
// entry(colour, v) reads exactly what the palette made of v.
cv::Mat allValues() {
    cv::Mat grey(1, 256, CV_8UC1);
    for (int value = 0; value < 256; ++value) grey.at<unsigned char>(0, value) = static_cast<unsigned char>(value);
    return grey;
}

// The integers are read as alpha, red, green, blue from the top byte down. For mark 0, 0x9D gives
// 0x620000FF: alpha 0x62 is 255 - 157 = 98, on pure blue. The layer palette fades in the same way
// up to 0x9C (255 - 156 = 0x63), but turns opaque grey from 0x9D on, while marks still fade there.
TEST(Palettes, GoldenEntries) {
    const cv::Mat layer = convertTo32BitMatForLayer(allValues());
    const cv::Mat note = convertTo32BitMatForNote(allValues());
    const cv::Mat blue = convertTo32BitMatForMark(allValues(), 0);
    const cv::Mat red = convertTo32BitMatForMark(allValues(), 1);
    const cv::Mat black = convertTo32BitMatForMark(allValues(), 7);
    // The rows hold references to the converted matrices, so those must be declared earlier and
    // outlive the table.
    const struct {
        const char* palette;
        const cv::Mat& colour;
        int value;
        std::uint32_t expected;
    } rows[] = {
        {"layer", layer, 0x00, 0xFF010101}, {"layer", layer, 0x01, 0xFF010101}, {"layer", layer, 0x02, 0xFD000000},
        {"layer", layer, 0x9C, 0x63000000}, {"layer", layer, 0x9D, 0xFF9D9D9D}, {"layer", layer, 0xCA, 0xFFCACACA},
        {"layer", layer, 254, 0xFFFEFEFE},  {"layer", layer, 255, 0x00000000},
        {"note", note, 0x00, 0xFF010101},   {"note", note, 0x01, 0xFF010101},   {"note", note, 0x02, 0xFF020202},
        {"note", note, 255, 0xFFFFFFFF},
        {"mark 0", blue, 0x00, 0xFF0000FF}, {"mark 0", blue, 0x9D, 0x620000FF}, {"mark 0", blue, 254, 0xFFFEFEFE},
        {"mark 0", blue, 255, 0},           {"mark 1", red, 0x01, 0xFEFF0000},  {"mark 1", red, 253, 0x02FF0000},
        {"mark other", black, 0x01, 0xFF010101}, {"mark other", black, 0x9D, 0x62000000},
        {"mark other", black, 255, 0},
    };
    for (const auto& row : rows) {
        // This has to stop the test before entry() runs, because at<std::uint32_t> reads four
        // bytes per pixel and would misread a matrix of another type.
        ASSERT_EQ(row.colour.type(), CV_8UC4) << row.palette;
        EXPECT_EQ(entry(row.colour, row.value), row.expected) << row.palette << " " << row.value;
    }
    const cv::Mat layerBytes = layer;
    // The table compares whole integers; this checks the same pixel byte by byte, which fixes
    // alpha as the last byte in memory.
    EXPECT_EQ(layerBytes.at<cv::Vec4b>(0, 0x9D), cv::Vec4b(0x9D, 0x9D, 0x9D, 0xFF)) << "little-endian BGRA";
}

// One operand is empty and one has the wrong channel count. Both come back as an empty matrix and
// no exception reaches the caller, so callers have to test empty().
TEST(Palettes, RefuseAnythingButGrey) {
    LogCapture log;
    EXPECT_TRUE(convertTo32BitMatForLayer(cv::Mat()).empty());
    EXPECT_TRUE(convertTo32BitMatForNote(cv::Mat(2, 2, CV_8UC3)).empty());
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("Input image must be a non-empty grayscale image (CV_8UC1)"));
}

// With alpha 51 the weight is 51 / 255 = 0.2, so the first channel is 110 * 0.2 + 10 * 0.8 = 30.
// The alpha channel blends 255 and not the foreground's own 51: 255 * 0.2 + 40 * 0.8 = 83.
TEST(Compositing, AlphaDecidesAndValuesRound) {
    const cv::Vec4b background(10, 20, 30, 40);
    const struct {
        cv::Vec4b foreground;
        cv::Vec4b expected;
    } rows[] = {
        {{200, 100, 50, 0}, background},
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
        {{110, 120, 130, 51}, {30, 40, 50, 83}},  // a = 0.2
        {{111, 121, 131, 51}, {30, 40, 50, 83}},  // 30.2, 40.2, 50.2 round down
    };
    for (const auto& row : rows) {
        // The background is one row and one column larger than the foreground, so pixel (1, 2)
        // lies outside the overlay and has to keep its value.
        cv::Mat back(2, 3, CV_8UC4, cv::Scalar(background));
        const cv::Mat front(1, 2, CV_8UC4, cv::Scalar(row.foreground));
        ASSERT_TRUE(overlayImage_back(front, back));
        EXPECT_EQ(back.at<cv::Vec4b>(0, 1), row.expected);
        EXPECT_EQ(back.at<cv::Vec4b>(1, 2), background) << "outside the foreground";

        // The fore variant writes its result into the foreground and leaves the background const;
        // the blended bytes must equal those of the back variant.
        cv::Mat fore(1, 2, CV_8UC4, cv::Scalar(row.foreground));
        const cv::Mat under(2, 3, CV_8UC4, cv::Scalar(background));
        ASSERT_TRUE(overlayImage_fore(fore, under));
        EXPECT_EQ(fore.at<cv::Vec4b>(0, 0), row.expected);
    }
}

// The rule as real numbers: a = alpha / 255, rounded to nearest with ties to even, clamped.
unsigned char realRule(double foreground, double background, double alpha) {
    const double a = alpha / 255.0;
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // neighbour. The clamp comes before the cast because converting a double outside the byte
    // range is undefined.
    return static_cast<unsigned char>(std::clamp(std::nearbyint(foreground * a + background * (1 - a)), 0.0, 255.0));
}

TEST(Compositing, EveryAlphaAndValueGivesTheBytesOfTheRealNumberRule) {
    // Row: the foreground's alpha; column: its value. The background's channels run through
    // every value in three different orders, its alpha in a fourth.
    cv::Mat foreground(256, 256, CV_8UC4), background(256, 256, CV_8UC4);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value) {
            // 7 shares no factor with 256, so value * 7 modulo 256 still visits every byte once
            // per row; value 37 gives 259 % 256 = 3.
            foreground.at<cv::Vec4b>(alpha, value) = cv::Vec4b(value, 255 - value, (value * 7) % 256, alpha);
            // Adding alpha shifts the order from row to row, so a foreground value meets a
            // different background value at each alpha. Value 20 at alpha 10 gives (260 + 10) %
            // 256 = 14.
            background.at<cv::Vec4b>(alpha, value) =
                cv::Vec4b((value * 13 + alpha) % 256, (value + 128) % 256, 255 - value, (value * 3 + alpha) % 256);
        }
    // The overlay writes in place, so it works on a clone; the untouched background is needed
    // again to compute the expected pixels.
    cv::Mat back = background.clone();
    ASSERT_TRUE(overlayImage_back(foreground, back));
    int mismatches = 0;
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value) {
            const cv::Vec4b fg = foreground.at<cv::Vec4b>(alpha, value), bg = background.at<cv::Vec4b>(alpha, value);
            // The last channel passes 255 as the foreground value, since the result's alpha is the
            // foreground's coverage added to what remains of the background's alpha.
            const cv::Vec4b expected(realRule(fg[0], bg[0], alpha), realRule(fg[1], bg[1], alpha),
                                     realRule(fg[2], bg[2], alpha), realRule(255, bg[3], alpha));
            // The counter advances only when a pixel differs, because && skips its right side
            // otherwise. The first five differences are reported one by one, and the total is
            // checked after the loops.
            if (back.at<cv::Vec4b>(alpha, value) != expected && mismatches++ < 5)
                ADD_FAILURE() << "alpha " << alpha << " value " << value;
        }
    EXPECT_EQ(mismatches, 0);
}

// Three layers through every value in different orders, so each pixel stacks other values.
std::vector<cv::Mat> denseLayers() {
    std::vector<cv::Mat> layers;
    for (int index = 0; index < 3; ++index) {
        // The matrix is created inside the loop because push_back copies only the header. One
        // matrix declared outside would leave all three entries sharing the same pixels.
        cv::Mat layer(256, 256, CV_8UC1);
        // Column and row as the first two layers give all 65536 pairs of values. The pixel at row
        // 2, column 10 stacks 10, 2 and 2 * 7 + 10 = 24.
        for (int row = 0; row < 256; ++row)
            for (int column = 0; column < 256; ++column)
                layer.at<unsigned char>(row, column) =
                    static_cast<unsigned char>(index == 0 ? column : index == 1 ? row : (row * 7 + column) % 256);
        layers.push_back(layer);
    }
    return layers;
}

// Two mostly transparent layers of an odd width, inked on single columns at and beside the
// edges of the 16-column spans a row is read in, and in the columns past the last whole span.
std::vector<cv::Mat> sparseLayers() {
    // A width of 53 is three spans of 16 and a rest of 5, so columns 48 to 52 fall past the last
    // whole span. Filling with 255 starts both layers fully transparent.
    std::vector<cv::Mat> layers{cv::Mat(6, 53, CV_8UC1, cv::Scalar(255)), cv::Mat(6, 53, CV_8UC1, cv::Scalar(255))};
    // Columns 15 and 16 sit on either side of a span boundary, 47 ends the last whole span, 48
    // begins the rest and 52 is the last column.
    for (const int column : {0, 15, 16, 31, 47, 48, 52}) layers[0].at<unsigned char>(1, column) = 0x20;
    // Column 15 is inked in both layers, so there one colour lies over another; at 32 and 50 only
    // the second layer has ink.
    for (const int column : {15, 32, 50}) layers[1].at<unsigned char>(1, column) = 0x9D;
    for (const int column : {17, 33}) layers[1].at<unsigned char>(4, column) = 0x80;
    // row(3) is a view of the same pixels, so setTo fills a complete row of the layer. Rows 0, 2
    // and 5 stay transparent in both layers.
    layers[0].row(3).setTo(0xC9);
    return layers;
}

// Three layers of an odd width holding only values whose colours are opaque or transparent,
// overlapping at random, with one row of partly transparent values among them: groups of
// columns of only opaque and transparent colours and groups mixed with others.
std::vector<cv::Mat> opaqueInkLayers() {
    // 255 takes five of the nine places, so a bit over half of the pixels are transparent. The
    // values count as opaque under the layer palette; a mark gives 0x9D the alpha 0x62, so the
    // mark runs also meet partly transparent colours here.
    constexpr unsigned char kValues[] = {0, 1, 0x9D, 0xC9, 254, 255, 255, 255, 255};
    // The fixed seed yields the same layers on each run, so a failure can be repeated.
    cv::RNG random(11);
    std::vector<cv::Mat> layers;
    for (int index = 0; index < 3; ++index) {
        // 37 columns are two groups of 16 and a rest of 5, which leaves columns over at the end of
        // each row.
        cv::Mat layer(9, 37, CV_8UC1);
        for (int row = 0; row < layer.rows; ++row)
            for (int column = 0; column < layer.cols; ++column)
                layer.at<unsigned char>(row, column) = kValues[random.uniform(0, int(std::size(kValues)))];
        layers.push_back(layer);
    }
    // Every fifth column of row 4 in the middle layer becomes partly transparent, eight pixels
    // from column 0 to 35, so groups in that row mix both sorts of colour.
    for (int column = 0; column < 37; column += 5) layers[1].at<unsigned char>(4, column) = 0x80;
    return layers;
}

// The reference result is built slowly from whole pictures with the conversions and copyMat, then
// compared byte for byte with stackLayers and stackLayersOver. A change to a palette or to the
// blending rule must therefore reach both ways of computing it.
TEST(LayerStacks, GiveTheBytesOfStackingTheLayersPictures) {
    for (const std::vector<cv::Mat>& layers : {denseLayers(), sparseLayers(), opaqueInkLayers()}) {
        // The three sets differ in size, so the traced size tells which set failed.
        SCOPED_TRACE(layers.front().size());
        // Every colour and alpha under the stack, the same in each run.
        cv::Mat background(layers.front().size(), CV_8UC4);
        cv::RNG(5).fill(background, cv::RNG::UNIFORM, 0, 256);
        for (const LayerPalette palette : {LayerPalette{false, -1}, LayerPalette{true, 0}, LayerPalette{true, 1},
                                           LayerPalette{true, -1}}) {
            SCOPED_TRACE(palette.mark ? "mark " + std::to_string(palette.colorType) : "layer");
            const auto pictureOf = [&](const cv::Mat& layer) {
                return palette.mark ? convertTo32BitMatForMark(layer, palette.colorType)
                                    : convertTo32BitMatForLayer(layer);
            };
            // The first layer is the topmost. Each round lays the picture so far over the next
            // layer's picture, and that result becomes the picture for the following round.
            cv::Mat expected = pictureOf(layers[0]);
            for (std::size_t index = 1; index < layers.size(); ++index) {
                cv::Mat under = pictureOf(layers[index]);
                ASSERT_TRUE(copyMat(expected, under));
                // The assignment shares the buffer and copies no pixels. That does no harm,
                // because the next round gets a new matrix from pictureOf.
                expected = under;
            }
            const cv::Mat stack = stackLayers(layers, palette);
            ASSERT_EQ(stack.type(), CV_8UC4);
            // countNonZero accepts one channel only, so reshape(1) views each pixel as four
            // separate bytes. A count of zero means that every byte agrees, alpha included.
            EXPECT_EQ(cv::countNonZero(stack.reshape(1) != expected.reshape(1)), 0);

            // Each blend rounds to bytes, so the order of blending can change the result. The
            // reference flattens the layers first and lays that picture on the background once,
            // and stackLayersOver has to give the same bytes.
            cv::Mat expectedOver = background.clone(), over = background.clone();
            ASSERT_TRUE(overlayImage_back(expected, expectedOver));
            ASSERT_TRUE(stackLayersOver(layers, palette, over));
            EXPECT_EQ(cv::countNonZero(over.reshape(1) != expectedOver.reshape(1)), 0);
        }
    }
    // No layers give an empty matrix. Layers of 256 by 256 do not fit the 2 by 2 destination, so
    // that call returns false and leaves the destination's sevens in place.
    LogCapture log;
    EXPECT_TRUE(stackLayers({}, {}).empty());
    cv::Mat small(2, 2, CV_8UC4, cv::Scalar::all(7));
    EXPECT_FALSE(stackLayersOver(denseLayers(), {}, small));
    EXPECT_EQ(small.at<cv::Vec4b>(0, 0), cv::Vec4b(7, 7, 7, 7));
}

// In both calls colour is the operand that would be written: the background of the back variant
// and the foreground of the fore variant. Its nines show that a refused call wrote nothing.
TEST(Compositing, WrongOperandsFailWithoutThrowing) {
    LogCapture log;
    cv::Mat colour(2, 2, CV_8UC4, cv::Scalar::all(9));
    cv::Mat threeChannels(2, 2, CV_8UC3, cv::Scalar::all(1));
    EXPECT_FALSE(overlayImage_back(threeChannels, colour));
    EXPECT_FALSE(overlayImage_fore(colour, threeChannels));
    EXPECT_EQ(colour.at<cv::Vec4b>(0, 0), cv::Vec4b(9, 9, 9, 9));
    // The log carries the source text of the failed condition, so renaming those parameters or
    // reordering the condition also changes what is expected here.
    EXPECT_THAT(log.messages(google::GLOG_ERROR),
                Contains(HasSubstr("background.type() == CV_8UC4 && foreground.type() == CV_8UC4")));
}

// In a grey source 255 means no ink and leaves the destination pixel alone, while any ink
// overwrites it without blending. Four different channel values in the destination make a swapped
// or lost channel visible.
TEST(CopyMat, GreySourcesWriteTheirInkOnly) {
    const cv::Mat transparent(2, 2, CV_8UC1, cv::Scalar(255));
    cv::Mat destination(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    ASSERT_TRUE(copyMat(transparent, destination));
    EXPECT_EQ(cv::countNonZero(destination.reshape(1) != cv::Mat(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 4)).reshape(1)), 0);

    cv::Mat ink = transparent.clone();
    ink.at<unsigned char>(1, 0) = 0x9D;
    ASSERT_TRUE(copyMat(ink, destination));
    EXPECT_EQ(destination.at<cv::Vec4b>(1, 0), cv::Vec4b(0x9D, 0x9D, 0x9D, 255));
    EXPECT_EQ(destination.at<cv::Vec4b>(0, 0), cv::Vec4b(1, 2, 3, 4));
    // A three-channel destination has no alpha to set, so the grey value goes into each of its
    // channels.
    cv::Mat three(2, 2, CV_8UC3, cv::Scalar::all(0));
    ASSERT_TRUE(copyMat(ink, three));
    EXPECT_EQ(three.at<cv::Vec3b>(1, 0), cv::Vec3b(0x9D, 0x9D, 0x9D));
}

// A four-channel source turns a grey or three-channel destination into CV_8UC4. Callers must read
// the destination's type again after the call and not rely on the one they passed in.
TEST(CopyMat, ColourSourcesCompositeOverAnyDestination) {
    const cv::Mat opaque(2, 2, CV_8UC4, cv::Scalar(50, 60, 70, 255));
    cv::Mat grey(2, 2, CV_8UC1, cv::Scalar(9));
    ASSERT_TRUE(copyMat(opaque, grey));
    ASSERT_EQ(grey.type(), CV_8UC4);
    EXPECT_EQ(grey.at<cv::Vec4b>(0, 0), cv::Vec4b(50, 60, 70, 255));
    cv::Mat three(2, 2, CV_8UC3, cv::Scalar::all(9));
    ASSERT_TRUE(copyMat(opaque, three));
    EXPECT_EQ(three.type(), CV_8UC4);
}

// The refusals cover an empty source, a different row count, an unsupported source depth and an
// unsupported destination type. The first three share one destination, whose value 3 must survive
// them all.
TEST(CopyMat, RefusedOperandsLeaveTheDestination) {
    LogCapture log;
    cv::Mat destination(2, 2, CV_8UC1, cv::Scalar(3));
    EXPECT_FALSE(copyMat(cv::Mat(), destination));
    EXPECT_FALSE(copyMat(cv::Mat(3, 2, CV_8UC1, cv::Scalar(0)), destination));
    EXPECT_FALSE(copyMat(cv::Mat(2, 2, CV_16UC1, cv::Scalar(0)), destination));
    cv::Mat floats(2, 2, CV_32FC1, cv::Scalar(0));
    EXPECT_FALSE(copyMat(cv::Mat(2, 2, CV_8UC4, cv::Scalar::all(0)), floats));
    EXPECT_EQ(destination.at<unsigned char>(0, 0), 3);
    const auto errors = log.messages(google::GLOG_ERROR);
    EXPECT_THAT(errors, Contains("srcMat empty"));
    EXPECT_THAT(errors, Contains("diff row or col"));
    EXPECT_THAT(errors, Contains("srcMat row:3 col:2"));
    EXPECT_THAT(errors, Contains("unsupport mat type"));
    EXPECT_THAT(errors, Contains(HasSubstr("unexpected mat type ")));
}

// The pixel with alpha 1 is copied whole, its alpha included. Blending at 1 / 255 would have left
// the colour channels at 7, so this separates replacing from compositing.
TEST(CopyNonTransparentPixels, AnyAlphaReplaces) {
    cv::Mat source(1, 3, CV_8UC4, cv::Scalar(9, 9, 9, 0));
    source.at<cv::Vec4b>(0, 1) = {1, 2, 3, 1};
    cv::Mat destination(1, 3, CV_8UC4, cv::Scalar(7, 7, 7, 7));
    ASSERT_TRUE(copyNonTransparentPixels(source, destination));
    EXPECT_EQ(destination.at<cv::Vec4b>(0, 0), cv::Vec4b(7, 7, 7, 7));
    EXPECT_EQ(destination.at<cv::Vec4b>(0, 1), cv::Vec4b(1, 2, 3, 1));
}

TEST(MatToArgbInts, BytesComeOutRedGreenBlueAlpha) {
    cv::Mat pixels(1, 2, CV_8UC4);
    pixels.at<cv::Vec4b>(0, 0) = {10, 20, 30, 40};
    pixels.at<cv::Vec4b>(0, 1) = {1, 2, 3, 4};
    std::uint32_t out[2] = {};
    matToArgbInts(pixels, out);
    unsigned char bytes[4];
    // memcpy shows the integer's bytes in memory order, red first, while the check on out[1] reads
    // an integer as a number: alpha 4 on top, then 1, 2, 3. The two views agree only on a
    // little-endian machine.
    std::memcpy(bytes, &out[0], 4);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{30, 20, 10, 40}));
    EXPECT_EQ(out[1], 0x04010203u);
}

TEST(MatToArgbInts, RowsOfAnyWidthAndAnyOutputAlignment) {
    // Rows of an odd width and a sub-matrix's row steps, into an output at every offset from
    // a 16-byte boundary: every integer as from its pixel alone.
    cv::Mat whole(5, 40, CV_8UC4);
    for (int row = 0; row < whole.rows; ++row)
        for (int column = 0; column < whole.cols; ++column)
            whole.at<cv::Vec4b>(row, column) = cv::Vec4b(column * 6 + row, 255 - column, row * 50, column * 3 + 1);
    // The view starts one pixel into each row and is 37 wide, 148 bytes, while the rows stay 160
    // bytes apart. Reading it as one continuous block would pick up pixels outside the view.
    const cv::Mat pixels = whole(cv::Rect(1, 0, 37, 5));
    for (int offset = 0; offset < 4; ++offset) {
        // The view has 185 pixels. Four spare integers leave room for the marker after the last
        // one even at offset 3, where it sits at index 188 of 189.
        std::vector<std::uint32_t> out(std::size_t(pixels.total()) + 4, 0xDEADBEEF);
        matToArgbInts(pixels, out.data() + offset);
        for (int row = 0; row < pixels.rows; ++row)
            for (int column = 0; column < pixels.cols; ++column) {
                const cv::Vec4b pixel = pixels.at<cv::Vec4b>(row, column);
                // Alpha is widened to an unsigned 32-bit integer before the shift; a plain byte
                // would be promoted to int, and a large alpha shifted by 24 would not fit there.
                const std::uint32_t expected = std::uint32_t{pixel[3]} << 24 | std::uint32_t{pixel[0]} << 16 |
                                               std::uint32_t{pixel[1]} << 8 | pixel[2];
                ASSERT_EQ(out[std::size_t(offset + row * pixels.cols + column)], expected)
                    << "offset " << offset << " row " << row << " column " << column;
            }
        EXPECT_EQ(out[std::size_t(offset) + pixels.total()], 0xDEADBEEFu) << "nothing past the end";
    }
}

// A positive angle turns counter-clockwise and swaps the sides. Source pixel x = 5, y = 5 lands in
// row 1403 - 5 = 1398, column 5, well inside the black 10 by 10 block.
TEST(WarpAffineRotate, QuarterTurnZeroAndEmpty) {
    cv::Mat page(1872, 1404, CV_8UC1, cv::Scalar(255));
    page(cv::Rect(0, 0, 10, 10)).setTo(0);
    cv::Mat turned;
    ASSERT_TRUE(warpAffineRotate(page, turned, 90));
    EXPECT_EQ(turned.cols, 1872);
    EXPECT_EQ(turned.rows, 1404);
    EXPECT_EQ(turned.at<unsigned char>(1403 - 5, 5), 0) << "the top-left corner turns to the bottom-left";

    cv::Mat copy;
    ASSERT_TRUE(warpAffineRotate(page, copy, 0));
    EXPECT_EQ(cv::countNonZero(copy != page), 0);
    // Even without a turn the output must own its pixels, so that writing to the copy cannot
    // change the page.
    EXPECT_NE(copy.data, page.data);

    LogCapture log;
    cv::Mat output;
    EXPECT_FALSE(warpAffineRotate(cv::Mat(), output, 90));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(HasSubstr("!inputIm.empty()")));
}

// Each refusal returns false or an empty matrix and logs its own message, which tells bad
// arguments, an unknown extension and a failed open apart. errno 2 is ENOENT, from the folder that
// does not exist.
TEST(ImageFiles, RefusalsAndFailures) {
    TempFolder folder;
    LogCapture log;
    const cv::Mat pixels(4, 4, CV_8UC4, cv::Scalar::all(1));
    EXPECT_FALSE(iw_imwrite("", pixels));
    EXPECT_FALSE(iw_imwrite(folder.file("a.png"), cv::Mat()));
    EXPECT_FALSE(iw_imwrite(folder.file("a.unknownformat"), pixels));
    EXPECT_FALSE(iw_imwrite(folder.file("missing/a.png"), pixels));
    EXPECT_TRUE(iw_imread("", kReadUnchanged).empty());
    EXPECT_TRUE(iw_imread(folder.file("none.png"), kReadUnchanged).empty());
    const auto errors = log.messages(google::GLOG_ERROR);
    EXPECT_THAT(errors, Contains("iw_imwrite para error"));
    EXPECT_THAT(errors, Contains("iw_imwrite imencode failed path:" + folder.file("a.unknownformat")));
    EXPECT_THAT(errors, Contains(HasSubstr("iw_imwrite open failed path:" + folder.file("missing/a.png") + " errno:2,")));
    EXPECT_THAT(errors, Contains(HasSubstr("iw_imread open failed path:")));

    test::SystemCallSeam seam;
    // The replacement writes nothing and reports half of the items, so iw_imwrite can notice the
    // failure only by comparing the returned count with the one it asked for.
    seam.calls().fwrite = [](const void*, std::size_t, std::size_t count, std::FILE*) { return count / 2; };
    EXPECT_FALSE(iw_imwrite(folder.file("short.png"), pixels));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iw_imwrite fwrite incomplete"));
    // The file is made with the C library directly, because the seam's fwrite still discards data.
    // It opens normally, so the read fails only at decoding and logs that message.
    std::FILE* garbage = std::fopen(folder.file("garbage.png").c_str(), "wb");
    std::fputs("not an image", garbage);
    std::fclose(garbage);
    EXPECT_TRUE(iw_imread(folder.file("garbage.png"), kReadUnchanged).empty());
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iw_imread decode failed path:" + folder.file("garbage.png")));
}

TEST(ImageFiles, DecodeFlagsChooseTheChannels) {
    TempFolder folder;
    cv::Mat colour(3, 5, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    // One pixel with a low alpha shows that its colour and alpha survive the round trip unchanged,
    // without being multiplied together.
    colour.at<cv::Vec4b>(1, 1) = {1, 2, 3, 4};
    // The upper-case extension must select the PNG encoder just as a lower-case one does.
    const std::string path = folder.file("colour.PNG");
    ASSERT_TRUE(iw_imwrite(path, colour));
    const cv::Mat unchanged = iw_imread(path, kReadUnchanged);
    ASSERT_EQ(unchanged.type(), CV_8UC4);
    EXPECT_EQ(cv::countNonZero(cv::Mat(unchanged != colour).reshape(1)), 0);
    // Reading as colour drops alpha and keeps the blue, green, red order, so the first pixel comes
    // back as 10, 20, 30.
    const cv::Mat bgr = iw_imread(path, kReadColor);
    ASSERT_EQ(bgr.type(), CV_8UC3);
    EXPECT_EQ(bgr.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 20, 30));
    EXPECT_EQ(iw_imread(path, kReadGrayscale).type(), CV_8UC1);

    const cv::Mat grey(4, 4, CV_8UC1, cv::Scalar(0x9D));
    ASSERT_TRUE(iw_imwrite(folder.file("grey"), grey)) << "no extension: PNG";
    const cv::Mat greyBack = iw_imread(folder.file("grey"), kReadUnchanged);
    ASSERT_EQ(greyBack.type(), CV_8UC1);
    EXPECT_EQ(greyBack.at<unsigned char>(3, 3), 0x9D);
    // A matrix of floats is refused, not converted to bytes, so callers have to convert it
    // beforehand.
    EXPECT_FALSE(iw_imwrite(folder.file("f.png"), cv::Mat(2, 2, CV_32FC1, cv::Scalar(0))));
}

}  // namespace
}  // namespace notecore
