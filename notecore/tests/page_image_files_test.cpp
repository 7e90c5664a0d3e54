// The main-road page as image files a person can open: the flat page and its three layers, as
// the page image exports hand them out, written as PNG files into the build's test-output
// folder and the flat page read back.

#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "main_road.h"
#include "morvo_draw_and_recg/include/tools/png_codec.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <iostream>

namespace notecore {
namespace {

// The exports' R, G, B, A pixels as the BGRA picture image files are written from.
cv::Mat bgraOf(const CNoteImage& image) {
    const cv::Mat rgba(image.height, image.width, CV_8UC4, image.pixel);
    cv::Mat bgra;
    cv::cvtColor(rgba, bgra, cv::COLOR_RGBA2BGRA);
    return bgra;
}

TEST(PageImageFiles, TheFlatPageAndItsLayersAreWrittenAsPngFiles) {
    iw::test::TempFolder folder;
    const std::string path = test::writeMainRoad(folder.file("page.note"));
    const std::int64_t context = createInkWardenNote();
    ASSERT_TRUE(initNoteProcess(3, context));
    freeCommon(context);

    const std::filesystem::path output = NOTECORE_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(output);
    std::cout << "page images in " << output.string() << std::endl;
    const std::string flatFile = (output / "main_road_flat.png").string();

    const CNoteImage flat = loadNoteRLEData(path.c_str(), 1, 1.0f, kRotation0);
    ASSERT_NE(flat.pixel, nullptr);
    ASSERT_TRUE(iw_imwrite(flatFile, bgraOf(flat)));
    freeCNoteImage(flat);
    const CNoteImageList layers = preLoadNotePage(path.c_str(), 1, 1.0f, 0);
    ASSERT_EQ(layers.count, 3);
    const char* names[] = {"MAINLAYER", "LAYER1", "BGLAYER"};
    for (int index = 0; index < layers.count; ++index)
        EXPECT_TRUE(iw_imwrite((output / ("main_road_" + std::string(names[index]) + ".png")).string(),
                               bgraOf(layers.items[index])));
    freeCNoteImageList(layers);

    const cv::Mat readBack = iw_imread(flatFile, kReadUnchanged);
    ASSERT_EQ(readBack.size(), cv::Size(iw::test::kMainRoadWidth, iw::test::kMainRoadHeight));
    ASSERT_EQ(readBack.channels(), 4);
    EXPECT_EQ(test::at(readBack, iw::test::kP2), test::grey(101, 255));
}

}  // namespace
}  // namespace notecore
