// A three-page note written by the fixture builder and read back page by page: strokes in both
// layouts, five-star items, three layers on every page and the page styles.

#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/png_bytes.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/temp_folder.h"
#include "stroke_samples.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace notecore {
namespace {

using iw::test::NoteFileBuilder;
using iw::test::RleStreamBuilder;
using iw::test::StrokeFields;
using iw::test::StrokeRecord;

constexpr int kWidth = 1404;
constexpr int kHeight = 1872;
// Widened before the multiplication, so that the run lengths made from it are 64-bit as well.
constexpr std::uint64_t kPixels = std::uint64_t{kWidth} * kHeight;

// Keeps what went into the file for one page, so that the reading half of the test compares with
// the written bytes and not with values worked out again.
struct WrittenPage {
    NoteFileBuilder::TextItems items;  // the page block, in block order
    std::vector<StrokeFields> strokes;
    std::string mainBitmap, layer1Bitmap, backgroundBitmap;
};

// Page 1 gets four strokes, page 2 five and page 3 six, numbered from 0. The differing counts and
// page numbers make strokes read from the wrong page show up.
std::vector<StrokeFields> strokesOf(int page) {
    std::vector<StrokeFields> strokes;
    for (int index = 0; index < 3 + page; ++index) {
        StrokeFields stroke = test::fullStrokeFields();
        stroke.pageNum = page;
        stroke.trailNum = index;
        strokes.push_back(stroke);
    }
    return strokes;
}

std::vector<std::string> recordsOf(const std::vector<StrokeFields>& strokes) {
    std::vector<std::string> records;
    for (const StrokeFields& stroke : strokes) records.push_back(StrokeRecord(stroke).bytes());
    return records;
}

// Colours follow the position, so a shifted, flipped or transposed picture would differ: red is x
// % 256, green is y % 256, and blue is 40 throughout.
std::string userStylePng() {
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) samples.insert(samples.end(), {std::uint16_t(x % 256), std::uint16_t(y % 256), 40, 255});
    return iw::test::pngBytes(kWidth, kHeight, iw::test::PngColour::Rgba, 8, samples);
}

TEST(ModelEndToEnd, ReadsEveryPageAsWritten) {
    iw::test::TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    // Each block call returns the offset of its block, which is stored as the reference to it.
    // Blocks are therefore written before whatever points to them: layers and strokes before their
    // page, and pages before the footer.
    const std::int32_t feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", "KESTREL"}});
    const std::string png = userStylePng();
    const std::int32_t styleBlock = file.dataBlock(png);
    std::vector<WrittenPage> pages(3);
    NoteFileBuilder::OffsetItems footer{{"FILE_FEATURE", feature}};
    for (int number = 1; number <= 3; ++number) {
        WrittenPage& page = pages[static_cast<std::size_t>(number - 1)];
        page.strokes = strokesOf(number);
        // The dark run has 1000, 2000 or 3000 pixels depending on the page, so no two pages share
        // a main bitmap.
        page.mainBitmap = RleStreamBuilder().run(0x00, 1000 * number).run(0xFF, kPixels - 1000 * number).bytes();
        page.layer1Bitmap = RleStreamBuilder().run(0x50, 77).bytes();
        const bool userStyle = number == 3;
        // Page 3 holds the PNG itself as its background. The other two hold run-length data, with
        // the upper half 0xFF and the lower half 0x30.
        page.backgroundBitmap = userStyle ? png : RleStreamBuilder().run(0xFF, kPixels / 2).run(0x30, kPixels / 2).bytes();
        // Page 2 is written in the packed stroke layout and the others in the plain one. The
        // reader has to tell them apart, which m_totalpath_compressed shows further down.
        const std::int32_t strokes = number == 2 ? file.dataBlock(iw::test::packedTotalPath(recordsOf(page.strokes)))
                                                 : file.dataBlock(iw::test::plainTotalPath(recordsOf(page.strokes)));
        const std::int32_t main = file.layerBlock("MAINLAYER", page.mainBitmap);
        const std::int32_t layer1 = file.layerBlock("LAYER1", page.layer1Bitmap);
        const std::int32_t background = file.layerBlock("BGLAYER", page.backgroundBitmap);
        page.items = {{"PAGESTYLE", userStyle ? "user_paper" : "style_grid"}, {"PAGESTYLEMD5", userStyle ? "abc" : "0"},
                      {"LAYERINFO", "info" + std::to_string(number)}, {"LAYERSEQ", "MAINLAYER,LAYER1,BGLAYER"},
                      {"MAINLAYER", std::to_string(main)},     {"LAYER1", std::to_string(layer1)},
                      {"LAYER2", "0"},                         {"LAYER3", "0"},
                      {"BGLAYER", std::to_string(background)}, {"TOTALPATH", std::to_string(strokes)},
                      {"THUMBNAILTYPE", "0"},                  {"RECOGNSTATUS", "0"},
                      {"RECOGNTEXT", "0"},                     {"RECOGNFILE", "0"},
                      {"PAGEID", "page-" + std::to_string(number)}, {"RECOGNTYPE", "0"},
                      {"RECOGNFILESTATUS", "0"},               {"RECOGNLANGUAGE", "none"},
                      {"EXTERNALLINKINFO", "0"},               {"IDTABLE", "0"},
                      {"ORIENTATION", "1000"},                 {"PAGEMACHINETYPE", "KESTREL"}};
        if (number == 2) {
            // The same key is added twice on purpose. Both items must come back, in this order, so
            // the reader can't keep page items in a map with unique keys.
            page.items.emplace_back("FIVESTAR", "1,2,3,4,5,6,7,8,9,10,1");
            page.items.emplace_back("FIVESTAR", "11,12,13,14,15,16,17,18,19,20,0");
        }
        footer.emplace_back("PAGE" + std::to_string(number), file.moduleBlock(page.items));
    }
    // The key joins the PAGESTYLE and PAGESTYLEMD5 of page 3, "user_paper" and "abc", after the
    // prefix. The names have to match for the style to be found.
    footer.emplace_back("STYLE_user_paperabc", styleBlock);
    file.tail("tail", file.footer(footer));
    const std::string path = folder.file("three pages.note");
    file.writeFile(path);

    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(path));
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        const WrittenPage& written = pages[static_cast<std::size_t>(number - 1)];
        // Declared inside the loop so that nothing read for one page can make up for something not
        // read for the next.
        IwFileIndexModule index;
        IwFileFeature fileFeature;
        IwPageFeature page;
        ASSERT_EQ(load.fetchIndexFilefeaPagefea(index, fileFeature, page, number, PageFeatureMask::all()), 0);
        EXPECT_EQ(fileFeature.normaliseMachineType(), "KESTREL");
        ItemList items;
        pageFeatureToItems(page, items);
        // Compares names, values, order and repeated keys of the page block at once.
        EXPECT_EQ(items, ItemList(written.items.begin(), written.items.end()));
        TrailList strokes;
        for (const StrokeFields& stroke : written.strokes) strokes.push_back(test::trailOf(stroke));
        EXPECT_EQ(page.m_trails, strokes);
        EXPECT_EQ(page.m_totalpath_compressed, number == 2 ? 1 : 0);

        IwLayerFeature main, layer1, layer2, layer3, background;
        // Uses a new loader that has not been initialised with the note, so the path passed here
        // has to be enough to reach the layers.
        ASSERT_EQ(IwFileLoad().fetchLayersFeature(main, layer1, layer2, layer3, background, page, path), 0);
        // Takes the length from m_lenCompressData and not from the buffer's own size, which need
        // not be the same.
        auto held = [](const IwLayerFeature& layer) {
            return std::string(reinterpret_cast<const char*>(layer.m_p_comopressData.data()), layer.m_lenCompressData);
        };
        EXPECT_EQ(held(main), written.mainBitmap);
        EXPECT_EQ(held(layer1), written.layer1Bitmap);
        EXPECT_EQ(held(background), written.backgroundBitmap);
        // The page block gives "0" for LAYER2 and LAYER3. Such a layer is not an error: the call
        // returns 0 and the name reads "none".
        EXPECT_EQ(layer2.LAYERNAME, "none");
        EXPECT_EQ(layer3.LAYERNAME, "none");

        cv::Mat style;
        ASSERT_EQ(getStyle(path, number, style, 1000, "KESTREL"), 0);
        ASSERT_EQ(style.size(), cv::Size(kWidth, kHeight));
        if (number == 3) {
            // OpenCV keeps the channels as blue, green, red, alpha. At row 300 and column 1000
            // that is 40, 300 % 256 = 44, 1000 % 256 = 232 and 255.
            EXPECT_EQ(style.at<cv::Vec4b>(300, 1000), cv::Vec4b(40, 300 % 256, 1000 % 256, 255));
        } else {
            cv::Mat grey(kHeight, kWidth, CV_8UC1, cv::Scalar(0xFF));
            // Half of the pixels are exactly 936 full rows, so the change of grey in the
            // run-length data falls on a row boundary.
            grey(cv::Rect(0, kHeight / 2, kWidth, kHeight / 2)).setTo(0x30);
            // The infinity norm is the largest difference in a channel of a pixel, so 0 means that
            // the pictures are identical.
            EXPECT_EQ(cv::norm(style, convertTo32BitMatForNote(grey), cv::NORM_INF), 0);
        }
    }
    IwFileIndexModule index;
    ASSERT_EQ(load.fetchIndex(index), 0);
    IwDataBuffer styleData;
    ASSERT_EQ(load.fetchStyleData(styleData, index.valueOfJoinedKey("STYLE_", "user_paperabc")), 0);
    // The buffer holds one byte more than the stored PNG. It is left out of the comparison.
    EXPECT_EQ(std::string(styleData.data.begin(), styleData.data.end() - 1), png);
}

}  // namespace
}  // namespace notecore
