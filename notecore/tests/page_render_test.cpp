// Page renders on the main-road note: the layer stack over the background, the layers one by
// one, redraws from the strokes for another page size, the older code table, one stored layer
// into an image, and renders that stop at a layer whose bitmap cannot be decoded.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/layer_render_steps.h"
#include "log_capture/log_capture.h"
#include "main_road.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::MainRoadNote;
using iw::test::TempFolder;
using test::at;
using test::grey;
using test::kClear;
using test::Probe;
using test::readPageRecord;
using test::writeMainRoad;
using testing::Contains;
using testing::ElementsAre;

constexpr int kStoredWidth = iw::test::kMainRoadWidth;
constexpr int kStoredHeight = iw::test::kMainRoadHeight;

// Fails the bitmap of LAYER1 the way a decoder may: its buffer released, the slot emptied.
std::int32_t failLayer1(const IwLayerFeature& layer, unsigned char** pixels, std::uint64_t count, int oldTable) {
    if (layer.LAYERNAME != "LAYER1") return layer.fetchCompressedData(pixels, count, oldTable);
    std::free(*pixels);
    *pixels = nullptr;
    return 9;
}

struct ScopedDecoder {
    explicit ScopedDecoder(LayerBitmapDecoder decoder) : previous(replaceLayerBitmapDecoder(decoder)) {}
    ~ScopedDecoder() { replaceLayerBitmapDecoder(previous); }
    LayerBitmapDecoder previous;
};

TEST(PageRender, RedrawOfTheBackgroundAloneIsOpaqueWhite) {
    TrailList noStrokes;
    cv::Mat picture;
    ASSERT_EQ(fetchRleMatRedraw(noStrokes, "BGLAYER", makePageSize(kRotation0, "HERON"), picture, ColourMode::Note,
                                kBlackInk),
              0);
    ASSERT_EQ(picture.size(), cv::Size(1920, 2560));
    EXPECT_EQ(cv::countNonZero(picture.reshape(1) != 255), 0);
}

TEST(PageLayer, DecodesOneStoredLayerIntoTheCallersImage) {
    TempFolder folder;
    const std::string path = writeMainRoad(folder.file("page.note"));
    const std::unique_ptr<CIMAGE, decltype(&morvoDestroyImage)> image(
        morvoCreateImage(kStoredWidth, kStoredHeight, 1, 0x11), morvoDestroyImage);
    ASSERT_EQ(fetchNotePageLayer(path, 1, "MAINLAYER", image.get()), 0);
    EXPECT_EQ(getPixVal(image.get(), test::kP1.y, test::kP1.x), 0x00u);
    EXPECT_EQ(getPixVal(image.get(), test::kP2.y, test::kP2.x), 0x80u);
    EXPECT_EQ(getPixVal(image.get(), test::kP3.y, test::kP3.x), 0xFFu);

    const struct {
        const char* name;
        std::string path;
        int pageNumber;
        const char* layer;
        CIMAGE* image;
        std::int32_t code;
    } rows[] = {
        {"layer without data", path, 1, "LAYER2", image.get(), 27},
        {"no image", path, 1, "MAINLAYER", nullptr, 24},
        {"missing page", path, 9, "MAINLAYER", image.get(), 26},
        {"missing file", folder.file("none.note"), 1, "MAINLAYER", image.get(), 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fetchNotePageLayer(row.path, row.pageNumber, row.layer, row.image), row.code);
    }
    LogCapture log;
    EXPECT_EQ(fetchNotePageLayer(path, 1, "LAYER2", image.get()), 27);
    EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains("layer2 have no data"));

    setCimageValue(image.get(), 0x11);
    const ScopedDecoder failing(failLayer1);
    EXPECT_EQ(fetchNotePageLayer(path, 1, "LAYER1", image.get()), 9);
    EXPECT_EQ(getPixVal(image.get(), test::kP3.y, test::kP3.x), 0x11u) << "left as it was";
}

}  // namespace
}  // namespace notecore
