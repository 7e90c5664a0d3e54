// Raw images: pixel and 1-bit access at and past the edges, block counts, the blank test, the
// matrix bridges and the layer redraw.

#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "log_capture/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <memory>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::Contains;

struct ImageDeleter {
    void operator()(CIMAGE* image) const { morvoDestroyImage(image); }
};
using Image = std::unique_ptr<CIMAGE, ImageDeleter>;

Image blank(std::int16_t width, std::int16_t height, unsigned char fill = 255) {
    return Image(morvoCreateImage(width, height, 1, fill));
}

TEST(CImage, ConstructorsCountLiveImages) {
    const std::int32_t before = liveImageCount();
    Image image(createImage("test", 4, 3, 3, 7));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->lineBytes, 12);
    EXPECT_EQ(liveImageCount(), before + 1);
    EXPECT_EQ(image->p[35], 7);
    CIMAGE* raw = image.release();
    destroyImageAndNull(&raw);
    EXPECT_EQ(raw, nullptr);
    destroyImageAndNull(&raw);
    EXPECT_EQ(liveImageCount(), before);

    LogCapture log;
    Image crooked(morvoCreate1bitPerPixImage(12, 2));
    EXPECT_EQ(crooked->p, nullptr);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("morvoCreate1bitPerPixImage , please set width%8==0 "));
    EXPECT_EQ(get1BitPixValue(crooked.get(), 0, 0), 0u);
    set1BitPixVal(crooked.get(), 0, 0, 1);  // no buffer: nothing happens
}

TEST(CImage, PixelsOutsideReadBlankAndTakeNoWrites) {
    Image image = blank(4, 3, 0);
    const struct {
        std::int32_t row, column;
    } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 4}, {3, 4}};
    for (const auto& position : outside) {
        EXPECT_EQ(getPixVal(image.get(), position.row, position.column), 255u);
        setPixVal(image.get(), position.row, position.column, 9);
    }
    for (int index = 0; index < 12; ++index) EXPECT_EQ(image->p[index], 0) << index;
    setPixVal(image.get(), 2, 3, 0x1AB);
    EXPECT_EQ(getPixVal(image.get(), 2, 3), 0xABu);
    EXPECT_EQ(image->p[11], 0xAB);
}

TEST(CImage, OneBitPixelsAndBlockCounts) {
    Image bits(morvoCreate1bitPerPixImage(32, 32));
    ASSERT_NE(bits->p, nullptr);
    set1BitPixVal(bits.get(), 1, 9, 1);
    EXPECT_EQ(bits->p[(1 * 32 + 9) / 8], 1 << 1);
    set1BitPixVal(bits.get(), 1, 9, 0);
    EXPECT_NE(get1BitPixValue(bits.get(), 1, 9), 0u) << "a zero bit value keeps a set bit";
    EXPECT_EQ(get1BitPixValue(bits.get(), 1, 8), 0u);
    set1BitPixVal(bits.get(), 32, 0, 1);  // outside: ignored
    EXPECT_EQ(get1BitPixValue(bits.get(), 32, 0), 0u);

    Image full(morvoCreate1bitPerPixImage(16, 16));
    setCimageValue(full.get(), 0xFF);  // depth 0: writes nothing
    EXPECT_EQ(countAreaPixesNum(full.get(), 0, 0, 16, 16), 0);
    std::memset(full->p, 0xFF, 16 * 16 / 8);
    EXPECT_EQ(countAreaPixesNum(full.get(), 0, 0, 16, 16), 256) << "counts beyond 255";

    Image wide(morvoCreate1bitPerPixImage(40, 20));
    for (int row = 0; row < 20; ++row) std::memset(wide->p + row * 5, 0xFF, 5);  // all 800 set
    EXPECT_EQ(countAreaPixesNum(wide.get(), 0, 0, 20, 15), 300);
    EXPECT_EQ(countAreaPixesNum(wide.get(), 1, 1, 15, 30), 50) << "a block past the image counts what is inside";
}

TEST(CImage, CopyingBetweenImagesIsRefused) {
    Image source = blank(2, 2, 0);
    Image destination = blank(2, 2);
    EXPECT_FALSE(copyCimage(source.get(), destination.get(), URegion{0, 0, 2, 2}, 0));
    EXPECT_EQ(destination->p[0], 255);
}

TEST(CImage, BlankInRect) {
    Image inked = blank(100, 80, 0);
    EXPECT_FALSE(hasBlankInRect(inked.get(), 100, 80, Rect{10, 10, 20, 20}));
    EXPECT_TRUE(hasBlankInRect(inked.get(), 200, 80, Rect{90, 10, 20, 20})) << "widened past the last column";
    EXPECT_TRUE(hasBlankInRect(inked.get(), 100, 200, Rect{10, 70, 5, 20})) << "past the last row";
    EXPECT_FALSE(hasBlankInRect(inked.get(), 100, 80, Rect{10, 10, -30, 5})) << "empty area";
    setPixVal(inked.get(), 33, 33, 254);
    EXPECT_TRUE(hasBlankInRect(inked.get(), 100, 80, Rect{10, 10, 20, 20})) << "254 within the 4-pixel margin";
    setPixVal(inked.get(), 33, 33, 253);
    EXPECT_FALSE(hasBlankInRect(inked.get(), 100, 80, Rect{10, 10, 20, 20}));
}

TEST(CImage, MatrixBridgesShareTheBuffer) {
    Image image(morvoCreateImage(5, 4, 4, 1));
    cv::Mat matrix = cimage2Mat(image.get());
    ASSERT_EQ(matrix.type(), CV_8UC4);
    EXPECT_EQ(matrix.data, image->p);
    EXPECT_EQ(matrix.step[0], 20u);
    Image odd(morvoCreateImage(5, 4, 2));
    LogCapture log;
    EXPECT_TRUE(cimage2Mat(odd.get()).empty());
    EXPECT_TRUE(cimage2Mat(nullptr).empty());
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("cimage  depth is not 1 or 3 or 4, depth is 2"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("cimage p is null, return1"));

    cv::Mat grey(3, 7, CV_8UC1, cv::Scalar(5));
    const CIMAGE view = Mat2Cimage(grey);
    EXPECT_EQ(view.p, grey.data);
    EXPECT_EQ(view.width, 7);
    EXPECT_EQ(view.lineBytes, 7);
    unsigned char bytes[24] = {};
    EXPECT_EQ(pointer2Mat(bytes, 4, 3, 8).step[0], 8u);
    EXPECT_EQ(pointer2Mat(bytes, 4, 3).data, bytes);
}

// A stroke drawn 1:1 on a 1404 x 1872 page: digitizer range equal to the page, axis 0.
TrailContainer squareStroke(std::int32_t rangeFactor) {
    TrailContainer trail;
    trail.maxX = 1404 * rangeFactor;
    trail.maxY = 1872 * rangeFactor;
    trail.m_emrPointAxis = 0;
    trail.penColor = 0x9D;
    trail.m_renderFlag = 0;
    const float low = 100.0f * rangeFactor;
    const float high = 199.0f * rangeFactor;
    trail.PointContour = {{{low, low}, {high, low}, {high, high}, {low, high}}};
    return trail;
}

std::int64_t countValue(const CIMAGE* image, unsigned char value) {
    return std::count(image->p, image->p + std::size_t(image->width) * image->height, value);
}

TEST(LayerRedraw, ContoursAreFilledWithTheColourCode) {
    Image layer = blank(1404, 1872, 7);
    TrailList trails = {squareStroke(1)};
    redrawTrails(layer.get(), trails, "MAINLAYER", 1, 0, 0, true);
    EXPECT_EQ(countValue(layer.get(), 0x9D), 100 * 100);
    EXPECT_EQ(getPixVal(layer.get(), 100, 100), 0x9Du);
    EXPECT_EQ(getPixVal(layer.get(), 199, 199), 0x9Du);
    EXPECT_EQ(getPixVal(layer.get(), 200, 150), 255u);
    EXPECT_EQ(trails[0].m_renderFlag, 1);

    trails = {squareStroke(2)};  // digitizer range twice the page: half the square
    trails[0].PointContour = {{{200, 200}, {398, 200}, {398, 398}, {200, 398}}};
    redrawTrails(layer.get(), trails, "MAINLAYER", 1, 5, 0, true);
    EXPECT_EQ(countValue(layer.get(), 0x9D), 100 * 100);
    EXPECT_EQ(getPixVal(layer.get(), 100, 105), 0x9Du);
    EXPECT_EQ(getPixVal(layer.get(), 199, 204), 0x9Du);
    EXPECT_EQ(trails[0].m_renderFlag, 0) << "an offset leaves the render flag";
}

TEST(LayerRedraw, StrokesWithoutContoursArePolylinesOfTheirDrawnPoints) {
    Image layer = blank(1404, 1872);
    TrailContainer trail = squareStroke(1);
    trail.PointContour.clear();
    trail.penColor = 0;
    trail.m_thickness = 300;
    trail.m_points = {{10, 50}, {60, 50}, {500, 900}};
    trail.flagDraw = {true, true, false};
    TrailList trails = {trail};
    redrawTrails(layer.get(), trails, "MAINLAYER", 1, 0, 0, false);
    EXPECT_EQ(getPixVal(layer.get(), 50, 35), 0u);
    EXPECT_EQ(getPixVal(layer.get(), 51, 35), 0u) << "three pixels wide";
    EXPECT_EQ(getPixVal(layer.get(), 53, 35), 255u);
    EXPECT_EQ(getPixVal(layer.get(), 200, 150), 255u) << "the undrawn point is not reached";
}

TEST(LayerRedraw, SkippedStrokesAndTheBackgroundLayer) {
    const struct {
        const char* name;
        void (*change)(TrailContainer&);
        const char* layerName;
    } rows[] = {
        {"pen type 3", [](TrailContainer& t) { t.penType = 3; }, "MAINLAYER"},
        {"pen type 9", [](TrailContainer& t) { t.penType = 9; }, "MAINLAYER"},
        {"negative status", [](TrailContainer& t) { t.m_trailStatus = -1; }, "MAINLAYER"},
        {"other layer", [](TrailContainer& t) { t.layer = 2; }, "MAINLAYER"},
        {"eraser line of pen 1", [](TrailContainer& t) { t.penType = 1, t.penColor = 255; }, "MAINLAYER"},
        {"link with its own bitmap", [](TrailContainer& t) { t.m_trailType = 24000001; }, "MAINLAYER"},
        {"text link", [](TrailContainer& t) { t.m_trailType = 25000002; }, "MAINLAYER"},
        {"unknown layer name is layer 0 but stroke on 1", [](TrailContainer& t) { t.layer = 1; }, "LASSOLAYER"},
    };
    for (const auto& row : rows) {
        Image layer = blank(1404, 1872, 7);
        TrailList trails = {squareStroke(1)};
        row.change(trails[0]);
        redrawTrails(layer.get(), trails, row.layerName, 1, 0, 0, true);
        EXPECT_EQ(countValue(layer.get(), 255), 1404 * 1872) << row.name;
    }
    Image background = blank(1404, 1872, 7);
    TrailList trails = {squareStroke(1)};
    trails[0].layer = 4;
    redrawTrails(background.get(), trails, "BGLAYER", 1, 0, 0, true);
    EXPECT_EQ(countValue(background.get(), 7), 1404 * 1872);
    EXPECT_EQ(layerIndexOfName("LAYER3"), 3);
    EXPECT_EQ(layerIndexOfName("BGLAYER"), 4);
    EXPECT_EQ(layerIndexOfName("mainlayer"), 0);
}

}  // namespace
}  // namespace notecore
