// Layer bitmaps decoded through the code table of the file's version, and page styles rendered
// as images: user styles from image files, system styles from RLE layers.

#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "log_capture/log_capture.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/png_bytes.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cstdlib>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::RleStreamBuilder;
using iw::test::TempFolder;
using testing::Contains;

constexpr int kWidth = 1404;
constexpr int kHeight = 1872;
constexpr std::uint64_t kPixels = std::uint64_t{kWidth} * kHeight;

// Owns the buffer that fetchCompressedData hands out through its pointer argument. The destructor
// frees it even when a failed ASSERT leaves the test early.
struct HeapPixels {
    unsigned char* data = nullptr;
    ~HeapPixels() { std::free(data); }
};

// A note of the version with one page: PAGESTYLE style and a BGLAYER of the bitmap bytes.
std::string writeStyleNote(const TempFolder& folder, std::string_view version, const std::string& style,
                           std::string_view bitmap, const std::string& machine = "KESTREL") {
    // Blocks are written from the inside out because each one is referred to by offset: the page
    // needs the layer's offset as text, and the footer needs the offsets of the page and the
    // feature block. The file name is fixed, so a second call with the same folder replaces the
    // first note.
    NoteFileBuilder file;
    file.header("note", version);
    const std::int32_t feature = file.moduleBlock({{"APPLY_EQUIPMENT", machine}});
    const std::int32_t background = file.layerBlock("BGLAYER", bitmap);
    const std::int32_t page =
        file.moduleBlock({{"PAGESTYLE", style}, {"BGLAYER", std::to_string(background)}, {"ORIENTATION", "1000"}});
    file.tail("tail", file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page}}));
    const std::string path = folder.file("style.note");
    file.writeFile(path);
    return path;
}

using iw::test::PngColour;
using iw::test::pngBytes;

// The same stored code 0x63 is read under three versions. Before 20230015 it means 0x9D, from then
// on 0x30.
TEST(LayerBitmap, CodesDecodeThroughTheTableOfTheFileVersion) {
    for (const auto& [version, pixel] : std::vector<std::pair<std::string, unsigned char>>{
             {"IW_FILE_VER_20230014", 0x9D}, {"IW_FILE_VER_20230015", 0x30}, {"IW_FILE_VER_20260016", 0x30}}) {
        TempFolder folder;
        // A count byte of 9 stands for ten pixels, indexes 0 to 9.
        const std::string bitmap = RleStreamBuilder().pair(0x63, 9).bytes();
        const std::string path = writeStyleNote(folder, version, "style_a", bitmap);
        IwFileLoad load;
        ASSERT_TRUE(load.init_fileload(path));
        IwPageFeature page;
        ASSERT_EQ(load.fetchPageFeature(page, 1, PageFeatureMask::all()), 0);
        IwLayerFeature layer;
        ASSERT_EQ(load.fetchLayerFeature(layer, page, "BGLAYER"), 0);
        HeapPixels pixels;
        // Comparing the names as text orders them by version, because they share a prefix and have
        // digits of equal length.
        const int oldTable = version < "IW_FILE_VER_20230015" ? 1 : 0;
        // Sixteen pixels are asked for and the stream yields ten; the checks below expect the
        // remainder to be 0xFF.
        ASSERT_EQ(layer.fetchCompressedData(&pixels.data, 16, oldTable), 0);
        EXPECT_EQ(pixels.data[0], pixel) << version;
        EXPECT_EQ(pixels.data[9], pixel) << version;
        EXPECT_EQ(pixels.data[10], 0xFF) << version;
    }
}

TEST(LayerBitmap, SetThenFetchRoundTripsAPage) {
    std::vector<unsigned char> page(kPixels, 0xFF);
    // Every seventh pixel is coloured, black at multiples of 35 and 0x50 at the others, so the
    // encoder meets single pixels between white runs of six.
    for (std::uint64_t at = 0; at < kPixels; at += 7) page[at] = static_cast<unsigned char>(at % 5 == 0 ? 0x00 : 0x50);
    IwLayerFeature layer;
    ASSERT_EQ(layer.setCompressedData(page.data(), kPixels), 0);
    layer.m_siteCompressData = 1;  // as if read from a file
    HeapPixels pixels;
    ASSERT_EQ(layer.fetchCompressedData(&pixels.data, kPixels, 0), 0);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), pixels.data));

    LogCapture log;
    IwLayerFeature empty;
    // The slot points at a local byte holding 7. A layer without data must return 0 with a warning
    // and write nothing through that pointer.
    unsigned char untouched = 7;
    unsigned char* slot = &untouched;
    EXPECT_EQ(empty.fetchCompressedData(&slot, 1, 0), 0);
    EXPECT_EQ(untouched, 7);
    EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains(" m_p_comopressData null"));
}

TEST(PageStyle, UserStylesKeepThePixelsOfTheirImage) {
    TempFolder folder;
    std::vector<std::uint16_t> samples;
    cv::Mat bgra(kHeight, kWidth, CV_8UC4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Each channel follows its own formula, alpha included, so swapped channels or a
            // dropped alpha would show up in the comparison. OpenCV keeps B, G, R, A while the PNG
            // samples are R, G, B, A, hence the reordering when they are appended.
            const cv::Vec4b pixel((x * 7 + y) % 256, (x + y * 3) % 256, (x ^ y) % 256, (x * y) % 256);  // B, G, R, A
            bgra.at<cv::Vec4b>(y, x) = pixel;
            samples.insert(samples.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    }
    std::string path = writeStyleNote(folder, "IW_FILE_VER_20260016", "user_paper",
                                      pngBytes(kWidth, kHeight, PngColour::Rgba, 8, samples));
    cv::Mat image;
    ASSERT_EQ(getStyle(path, 1, image, 1000, "KESTREL"), 0);
    ASSERT_EQ(image.type(), CV_8UC4);
    ASSERT_EQ(image.size(), bgra.size());
    // The infinity norm is the largest difference in any channel, so 0 means that all pixels are
    // identical.
    EXPECT_EQ(cv::norm(image, bgra, cv::NORM_INF), 0);

    // A 16-bit grey sample of 0x8000 comes down to its high byte, 128, repeated in the three
    // colours with an opaque alpha of 255.
    const std::vector<std::uint16_t> grey(kPixels, 0x8000);
    path = writeStyleNote(folder, "IW_FILE_VER_20260016", "user_grey", pngBytes(kWidth, kHeight, PngColour::Grey, 16, grey));
    ASSERT_EQ(getStyle(path, 1, image, 1000, "KESTREL"), 0);
    EXPECT_EQ(image.at<cv::Vec4b>(10, 10), cv::Vec4b(128, 128, 128, 255));
}

TEST(PageStyle, SystemStylesAreDrawnAtTheTargetSize) {
    TempFolder folder;
    // The two runs of half a page each add up to exactly kPixels, black above white.
    const std::string bitmap = RleStreamBuilder().run(0x00, kPixels / 2).run(0xFF, kPixels / 2).bytes();
    const std::string path = writeStyleNote(folder, "IW_FILE_VER_20260016", "style_grid", bitmap);
    struct Target {
        std::int32_t orientation;
        std::string model;
        cv::Size size;
    };
    // cv::Size takes width first. Orientation 2000 keeps the height of 1872 and widens the image
    // in the page's own ratio: 1872 * 1872 / 1404 = 2496.
    for (const Target& target : {Target{1000, "KESTREL", {kWidth, kHeight}}, Target{2000, "KESTREL", {2496, 1872}},
                                 Target{1000, "HERON", {1920, 2560}}}) {
        cv::Mat image;
        ASSERT_EQ(getStyle(path, 1, image, target.orientation, target.model), 0);
        EXPECT_EQ(image.type(), CV_8UC4);
        EXPECT_EQ(image.size(), target.size) << target.orientation << target.model;
    }
}

// An empty layer is no error for a system style. The expected image goes through the same 32-bit
// conversion so that type and alpha match as well.
TEST(PageStyle, WithoutABitmapASystemStyleIsWhite) {
    TempFolder folder;
    const std::string path = writeStyleNote(folder, "IW_FILE_VER_20260016", "style_blank", "");
    cv::Mat image;
    ASSERT_EQ(getStyle(path, 1, image, 1000, "KESTREL"), 0);
    cv::Mat white(kHeight, kWidth, CV_8UC1, cv::Scalar(0xFF));
    EXPECT_EQ(cv::norm(image, convertTo32BitMatForNote(white), cv::NORM_INF), 0);
}

TEST(PageStyle, RefusedStyles) {
    TempFolder folder;
    LogCapture log;
    // One small image with recognisable values is passed to all the failing calls, and the
    // comparison at the end covers them together.
    cv::Mat image(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    const cv::Mat before = image.clone();
    EXPECT_EQ(getStyle(writeStyleNote(folder, "IW_FILE_VER_20260016", "none", ""), 1, image, 1000, "KESTREL"), 24);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("unknown style type"));
    // The decoder's message goes to standard error and not to the log, so it has to be captured
    // separately, and only around this call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(getStyle(writeStyleNote(folder, "IW_FILE_VER_20260016", "user_x", "not a png"), 1, image, 1000,
                       "KESTREL"),
              5);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Failed to decode PNG data\n"));
    EXPECT_EQ(getStyle(folder.file("missing.note"), 1, image, 1000, "KESTREL"), 24);
    EXPECT_EQ(cv::norm(image, before, cv::NORM_INF), 0) << "a failure leaves the image as it was";
}

}  // namespace
}  // namespace notecore
