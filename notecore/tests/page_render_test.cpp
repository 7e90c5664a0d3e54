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

// Renders page 1 upright with the KESTREL model, whose width equals the stored one, so the stored
// bitmaps are used and no strokes are drawn. The picture comes back on failure too; callers have
// to check code before they read pixels.
cv::Mat renderOwnSize(const std::string& path, const std::string& layers, std::int32_t& code) {
    cv::Mat picture;
    code = fetchNotePageCimage(path, 1, layers, readPageRecord(path), picture, kRotation0, kRotation0, ColourMode::Note,
                               "KESTREL", kBlackInk);
    return picture;
}

std::vector<std::string> namesOf(const LayerImageResult& result) {
    std::vector<std::string> names;
    for (const NamedLayerPicture& item : result.pictures) names.push_back(item.name);
    return names;
}

// Counts only fully opaque dark pixels. Main ink grey(1, 255) passes; the half-covered grey(0,
// 127) fails on alpha, and the opaque greys 157, 201 and 255 of the other layers and the paper
// fail on the first channel.
bool isInk(const cv::Vec4b& pixel) { return pixel[3] == 255 && pixel[0] < 100; }

// Fails the bitmap of LAYER1 the way a decoder may: its buffer released, the slot emptied.
std::int32_t failLayer1(const IwLayerFeature& layer, unsigned char** pixels, std::uint64_t count, int oldTable) {
    // Other layers still go through the real decoder, so a test can tell one bad layer from a
    // render that fails as a whole.
    if (layer.LAYERNAME != "LAYER1") return layer.fetchCompressedData(pixels, count, oldTable);
    // The buffer is released with std::free, so whoever calls the decoder has to pass malloc
    // storage. The slot is then set to null, because the caller still holds it and would otherwise
    // free or read released memory.
    std::free(*pixels);
    *pixels = nullptr;
    // The value 9 is recognisable in the results: fetchNotePageLayer hands it on unchanged, while
    // the page composite reports 17 instead.
    return 9;
}

// Swaps the process-wide layer decoder for the length of a scope. The destructor puts the earlier
// one back even when an ASSERT leaves the test early, so later tests are unaffected. Hold it in a
// named local: an unnamed temporary would restore the decoder at the end of its own statement.
struct ScopedDecoder {
    explicit ScopedDecoder(LayerBitmapDecoder decoder) : previous(replaceLayerBitmapDecoder(decoder)) {}
    ~ScopedDecoder() { replaceLayerBitmapDecoder(previous); }
    LayerBitmapDecoder previous;
};

TEST(PageRender, StacksTheListedLayersInOrderOverTheBackground) {
    struct Expected {
        Probe probe;
        cv::Vec4b pixel;
    };
    // The first name in the list lies on top. At kP6 both layers have ink: with MAINLAYER first
    // the pixel is 1, with LAYER1 first it is 157. Without BGLAYER nothing fills the gaps, so kP4
    // stays clear and the half-covered ink at kP2 keeps its alpha of 127 instead of blending to
    // 101.
    const struct {
        const char* layers;
        std::vector<Expected> expected;
    } rows[] = {
        {"MAINLAYER,LAYER1,BGLAYER",
         {{iw::test::kP1, grey(1, 255)},
          {iw::test::kP2, grey(101, 255)},  // 0 x 127/255 + 201 x 128/255
          {iw::test::kP3, grey(157, 255)},
          {iw::test::kP4, grey(201, 255)},
          {iw::test::kP5, grey(255, 255)},
          {iw::test::kP6, grey(1, 255)}}},
        {"LAYER1,MAINLAYER,BGLAYER", {{iw::test::kP6, grey(157, 255)}}},
        {"MAINLAYER,LAYER1", {{iw::test::kP4, kClear}, {iw::test::kP2, grey(0, 127)}}},
        // A listed layer without bitmap covers nothing.
        {"MAINLAYER,LAYER2,BGLAYER", {{iw::test::kP4, grey(201, 255)}, {iw::test::kP1, grey(1, 255)}}},
        // With no layer left the stack is opaque white and hides the background.
        {"BGLAYER", {{iw::test::kP4, grey(255, 255)}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layers);
        TempFolder folder;
        // The same layer list goes into the file and into the render call, so the page record and
        // the argument agree in each row.
        const std::string path = writeMainRoad(folder.file("page.note"), {.layerSeq = row.layers});
        std::int32_t code = -1;
        const cv::Mat picture = renderOwnSize(path, row.layers, code);
        ASSERT_EQ(code, 0);
        // Type and size are asserted before the probes, since the comparisons below read four-byte
        // pixels at positions given for the stored size.
        ASSERT_EQ(picture.type(), CV_8UC4);
        ASSERT_EQ(picture.size(), cv::Size(kStoredWidth, kStoredHeight));
        for (const Expected& expected : row.expected) EXPECT_EQ(at(picture, expected.probe), expected.pixel) << expected.probe.name;
    }
}

TEST(PageRender, RedrawsFromTheStrokesWhenTheTargetWidthDiffers) {
    TempFolder folder;
    const std::string path = writeMainRoad(folder.file("page.note"));
    const IwPageFeature page = readPageRecord(path);
    cv::Mat large;
    // HERON gives a page 1920 wide, which is not the stored width, and that alone sends the render
    // to the strokes instead of the bitmaps.
    ASSERT_EQ(fetchNotePageCimage(path, 1, page.m_layerseq, page, large, kRotation0, kRotation0, ColourMode::Note,
                                  "HERON", kBlackInk),
              0);
    ASSERT_EQ(large.size(), cv::Size(1920, 2560));
    // The stroke's ink lies within its points' box at this size (widened by the pen), and no
    // stored bitmap shows: all ink of the picture is the stroke's.
    const double sx = 1920.0 / kStoredWidth, sy = 2560.0 / kStoredHeight, pen = 3;
    const auto& line = iw::test::kMainRoadStroke;
    // The stroke's end points are scaled from stored to target pixels, then the box grows by 3 on
    // each side, hence 2 * pen in width and height. This relies on x1 and y1 being no smaller than
    // x0 and y0; a stroke drawn the other way would give a box with negative sides.
    const cv::Rect2d box(line.x0 * sx - pen, line.y0 * sy - pen, (line.x1 - line.x0) * sx + 2 * pen,
                         (line.y1 - line.y0) * sy + 2 * pen);
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < large.rows; ++y)
        for (int x = 0; x < large.cols; ++x) {
            // Mat::at takes the row first, so y comes before x here, while cv::Point2d below takes
            // x first.
            if (!isInk(large.at<cv::Vec4b>(y, x))) continue;
            (box.contains(cv::Point2d(x, y)) ? inkInside : inkOutside)++;
        }
    // Without a lower bound for ink inside the box, a blank picture would pass the check for ink
    // outside it.
    EXPECT_GT(inkInside, 100);
    EXPECT_EQ(inkOutside, 0);

    // Only the widths decide: the same model at a quarter turn is redrawn as well.
    cv::Mat turned;
    // KESTREL on its side is kStoredHeight wide, which differs from the stored width, so the
    // bitmaps are passed over although the model is the one they were stored for.
    ASSERT_EQ(fetchNotePageCimage(path, 1, page.m_layerseq, page, turned, kRotation90, kRotation0, ColourMode::Note,
                                  "KESTREL", kBlackInk),
              0);
    EXPECT_EQ(turned.size(), cv::Size(kStoredHeight, kStoredWidth));
    // The upright render shows ink of value 1 at this probe; finding none here tells that the
    // stored bitmap was not simply copied.
    EXPECT_FALSE(isInk(at(turned, iw::test::kP1)));
}

TEST(PageRender, RedrawOfTheBackgroundAloneIsOpaqueWhite) {
    TrailList noStrokes;
    cv::Mat picture;
    // This calls the redraw step directly with an empty stroke list, so no note file is needed.
    ASSERT_EQ(fetchRleMatRedraw(noStrokes, "BGLAYER", makePageSize(kRotation0, "HERON"), picture, ColourMode::Note,
                                kBlackInk),
              0);
    ASSERT_EQ(picture.size(), cv::Size(1920, 2560));
    // countNonZero accepts a single channel only. reshape(1) lays the four channels side by side,
    // so one differing byte in colour or alpha is enough to fail.
    EXPECT_EQ(cv::countNonZero(picture.reshape(1) != 255), 0);
}

TEST(PageRender, FailuresGiveTheirCodes) {
    TempFolder folder;
    const std::string path = writeMainRoad(folder.file("page.note"));
    // A file with header and tail but an empty footer: it can be opened, yet has no FILE_FEATURE
    // entry to find, which gives code 13 below.
    iw::test::NoteFileBuilder bare;
    bare.header("note", "IW_FILE_VER_20260016");
    bare.tail("tail", bare.footer({}));
    const std::string noFeature = folder.file("bare.note");
    bare.writeFile(noFeature);
    // The page record comes from the intact file and is reused in all rows, so each failure stems
    // from the row's own arguments.
    const IwPageFeature page = readPageRecord(path);
    // The codes are those of the page render, not of the step that failed: loading the strokes of
    // a page beyond the last gives 26 by itself, but 17 here. That row needs HERON, because
    // strokes are loaded only when the page is redrawn.
    const struct {
        const char* name;
        std::string path;
        int pageNumber;
        const char* layers;
        const char* model;
        std::int32_t code;
        const char* line;
    } rows[] = {
        {"missing file", folder.file("none.note"), 1, "MAINLAYER", "KESTREL", 30, "init_datafile error"},
        {"page 0", path, 0, "MAINLAYER", "KESTREL", 24, "illeage para iPage"},
        {"no file record", noFeature, 1, "MAINLAYER", "KESTREL", 13, "fetchFileFeature error"},
        {"strokes of a missing page", path, 9, "MAINLAYER", "HERON", 17, "loadNotePagePath error"},
        {"unknown layer name", path, 1, "MAINLAYER,LAYERX", "KESTREL", 17, "getRleMat error"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh capture per row keeps a message of an earlier row from satisfying the check of a
        // later one.
        LogCapture log;
        cv::Mat picture;
        EXPECT_EQ(fetchNotePageCimage(row.path, row.pageNumber, row.layers, page, picture, kRotation0, kRotation0,
                                      ColourMode::Note, row.model, kBlackInk),
                  row.code);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(row.line));
    }
}

TEST(PageRender, ALayerThatCannotBeDecodedStopsTheStackButNotTheLayerList) {
    TempFolder folder;
    const std::string path = writeMainRoad(folder.file("page.note"));
    const IwPageFeature page = readPageRecord(path);
    // Stays in force to the end of the test, so the composite and the layer list meet the same
    // broken LAYER1.
    const ScopedDecoder failing(failLayer1);
    LogCapture log;
    cv::Mat picture;
    // The decoder's 9 is replaced by 17 on the way up; the cause can be seen only in the log.
    EXPECT_EQ(fetchNotePageCimage(path, 1, page.m_layerseq, page, picture, kRotation0, kRotation0, ColourMode::Note,
                                  "KESTREL", kBlackInk),
              17);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("fetchCompressedData error"));

    // The layer list drops the broken layer and still returns 0. A caller that needs all layers
    // must compare the names, as the code does not tell that one is absent.
    const LayerImageResult layers =
        preLoadNotePageImpl(path, 1, page.m_layerseq, page, kRotation0, kRotation0, ColourMode::Note, "KESTREL");
    EXPECT_EQ(layers.code, 0);
    EXPECT_THAT(namesOf(layers), ElementsAre("MAINLAYER", "BGLAYER"));
}

TEST(PageRender, TheDesktopRenderOfANotePageIsItsCompositeAtItsOwnSize) {
    // The two versions lie on either side of the code table change, so both tables are covered.
    for (const char* version : {"IW_FILE_VER_20260016", "IW_FILE_VER_20230014"}) {
        SCOPED_TRACE(version);
        TempFolder folder;
        const std::string path = writeMainRoad(folder.file("page.note"), {.version = version});
        cv::Mat desktop;
        ASSERT_TRUE(IwFileLoad().loadNotePageForPCImpl(path, 1, desktop));
        IwPageFeature page = readPageRecord(path);
        cv::Mat composite;
        // The desktop call takes no layer list, model or rotation. The composite is therefore
        // given the page's own layer sequence and its stored orientation, for both rotation
        // arguments, to be comparable.
        ASSERT_EQ(fetchNotePageCimage(path, 1, page.m_layerseq, page, composite, page.m_orientation,
                                      page.m_orientation, ColourMode::Note, "KESTREL", kBlackInk),
                  0);
        // Size and type have to match first, since OpenCV throws when matrices of different shape
        // are compared.
        ASSERT_EQ(desktop.size(), composite.size());
        ASSERT_EQ(desktop.type(), composite.type());
        EXPECT_EQ(cv::countNonZero(desktop.reshape(1) != composite.reshape(1)), 0);
    }
}

TEST(PageRender, TheMarkRenderIsTheMainLayerInTheMarkColours) {
    TempFolder folder;
    const std::string path = writeMainRoad(folder.file("page.mark"), {.typeWord = "mark"});
    // Type 0 turns the ink blue, type 1 red, and -1 leaves it the near-black of the normal render.
    // The channel order is OpenCV's, so {255, 0, 0, 255} is blue.
    const struct {
        std::int32_t colourType;
        cv::Vec4b ink;  // blue, green, red, alpha
    } rows[] = {{0, {255, 0, 0, 255}}, {1, {0, 0, 255, 255}}, {-1, grey(1, 255)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colourType);
        cv::Mat picture;
        ASSERT_TRUE(IwFileLoad().loadMarkPageImpl(path, 1, picture, row.colourType));
        EXPECT_EQ(at(picture, iw::test::kP1), row.ink);
        // LAYER1 is opaque 157 at kP3 and the background 201 at kP4 in a note render, so clear
        // pixels at these two probes show that neither was mixed in.
        EXPECT_EQ(at(picture, iw::test::kP3), kClear) << "LAYER1 is not drawn";
        EXPECT_EQ(at(picture, iw::test::kP4), kClear) << "nor the background";
    }
}

TEST(LayerImages, OnePicturePerListedLayerThenTheBackground) {
    // The second list names the background first, yet the result order is the same: BGLAYER is
    // moved to the end and the others keep their order.
    for (const char* layers : {"MAINLAYER,LAYER1,BGLAYER", "BGLAYER,MAINLAYER,LAYER1"}) {
        SCOPED_TRACE(layers);
        TempFolder folder;
        const std::string path = writeMainRoad(folder.file("page.note"), {.layerSeq = layers});
        const LayerImageResult result = preLoadNotePageImpl(path, 1, layers, readPageRecord(path), kRotation0,
                                                            kRotation0, ColourMode::Note, "KESTREL");
        ASSERT_EQ(result.code, 0);
        // Asserted, not expected, because the fixed indexes 0 to 2 below would run past a shorter
        // list.
        ASSERT_THAT(namesOf(result), ElementsAre("MAINLAYER", "LAYER1", "BGLAYER"));
        for (const NamedLayerPicture& item : result.pictures)
            EXPECT_EQ(item.picture.size(), cv::Size(kStoredWidth, kStoredHeight)) << item.name;
        const cv::Mat& main = result.pictures[0].picture;
        const cv::Mat& layer1 = result.pictures[1].picture;
        const cv::Mat& background = result.pictures[2].picture;
        EXPECT_EQ(at(main, iw::test::kP1), grey(1, 255));
        // Layers come back unblended: kP2 keeps value 0 with alpha 127 here, where the composite
        // over the background gives an opaque 101.
        EXPECT_EQ(at(main, iw::test::kP2), grey(0, 127));
        EXPECT_EQ(at(main, iw::test::kP3), kClear);
        EXPECT_EQ(at(main, iw::test::kP4), kClear);
        EXPECT_EQ(at(layer1, iw::test::kP3), grey(157, 255));
        EXPECT_EQ(at(layer1, iw::test::kP1), kClear);
        EXPECT_EQ(at(background, iw::test::kP4), grey(201, 255));
        EXPECT_EQ(at(background, iw::test::kP5), grey(255, 255));
    }
}

TEST(LayerImages, HiddenMissingAndRedrawnLayers) {
    TempFolder folder;
    const std::string path = writeMainRoad(folder.file("page.note"));
    const IwPageFeature page = readPageRecord(path);
    {
        LogCapture log;
        // An empty selection counts as success: code 0, no pictures, and only an error line in the
        // log. Callers must be ready for an empty list after a 0.
        const LayerImageResult none =
            preLoadNotePageImpl(path, 1, "nolayer", page, kRotation0, kRotation0, ColourMode::Note, "KESTREL");
        EXPECT_EQ(none.code, 0);
        EXPECT_TRUE(none.pictures.empty());
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("no layers open"));
    }
    // A listed layer without a bitmap still gets its entry, with a picture of zeros, unlike a
    // layer that fails to decode, which is left out.
    const LayerImageResult withoutData =
        preLoadNotePageImpl(path, 1, "LAYER2", page, kRotation0, kRotation0, ColourMode::Note, "KESTREL");
    ASSERT_THAT(namesOf(withoutData), ElementsAre("LAYER2"));
    EXPECT_EQ(cv::countNonZero(withoutData.pictures[0].picture.reshape(1)), 0) << "all transparent";

    // HERON's width forces the redraw, so all three pictures have the target size instead of the
    // stored one.
    const LayerImageResult redrawn =
        preLoadNotePageImpl(path, 1, page.m_layerseq, page, kRotation0, kRotation0, ColourMode::Note, "HERON");
    ASSERT_THAT(namesOf(redrawn), ElementsAre("MAINLAYER", "LAYER1", "BGLAYER"));
    for (const NamedLayerPicture& item : redrawn.pictures) EXPECT_EQ(item.picture.size(), cv::Size(1920, 2560));
    // Reshaping to one row per pixel makes the four channels columns, and column 3 is alpha; the
    // count is thus the number of pixels with any coverage.
    EXPECT_GT(cv::countNonZero(redrawn.pictures[0].picture.reshape(1, 2560 * 1920).col(3)), 100) << "the stroke";
    // LAYER1 does have a stored bitmap, so an empty picture also shows that the redraw does not
    // fall back on it.
    EXPECT_EQ(cv::countNonZero(redrawn.pictures[1].picture.reshape(1)), 0) << "LAYER1 has no strokes";
}

TEST(LayerImages, FilesBeforeTheCurrentCodeTableDecodeWithTheOlderOne) {
    // The same stored ink byte 0x30 is read by both versions. Up to 20230014 it becomes an opaque
    // grey of 157; from 20230015 it is black with alpha 255 - 48 = 207. Picking the wrong table
    // changes the look of a page without any error code.
    const struct {
        const char* version;
        cv::Vec4b expected;
    } rows[] = {
        {"IW_FILE_VER_20230014", grey(157, 255)},
        {"IW_FILE_VER_20230015", grey(0, 207)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        TempFolder folder;
        const std::string path = writeMainRoad(folder.file("old.note"), {.version = row.version, .mainInk = 0x30});
        const LayerImageResult result = preLoadNotePageImpl(path, 1, "MAINLAYER", readPageRecord(path), kRotation0,
                                                            kRotation0, ColourMode::Note, "KESTREL");
        ASSERT_THAT(namesOf(result), ElementsAre("MAINLAYER"));
        EXPECT_EQ(at(result.pictures[0].picture, iw::test::kP1), row.expected);
    }
}

TEST(PageLayer, DecodesOneStoredLayerIntoTheCallersImage) {
    TempFolder folder;
    const std::string path = writeMainRoad(folder.file("page.note"));
    // The deleter is part of the pointer's type, so the image is released through
    // morvoDestroyImage even when an ASSERT returns early.
    const std::unique_ptr<CIMAGE, decltype(&morvoDestroyImage)> image(
        morvoCreateImage(kStoredWidth, kStoredHeight, 1, 0x11), morvoDestroyImage);
    ASSERT_EQ(fetchNotePageLayer(path, 1, "MAINLAYER", image.get()), 0);
    // getPixVal takes the row before the column, hence y first. The values are raw stored bytes,
    // not colours: 0x00 is full ink, 0x80 the half-covered pixel that renders with alpha 127, and
    // 0xFF empty.
    EXPECT_EQ(getPixVal(image.get(), iw::test::kP1.y, iw::test::kP1.x), 0x00u);
    EXPECT_EQ(getPixVal(image.get(), iw::test::kP2.y, iw::test::kP2.x), 0x80u);
    EXPECT_EQ(getPixVal(image.get(), iw::test::kP3.y, iw::test::kP3.x), 0xFFu);

    // Here a layer without data is a failure of its own, 27, although the page render treats it as
    // transparent. A null image is refused with 24 and not written to.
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
    // Called again under a log capture: the absent data is reported as a warning, not as an error,
    // and with the layer name in lower case.
    EXPECT_EQ(fetchNotePageLayer(path, 1, "LAYER2", image.get()), 27);
    EXPECT_THAT(log.messages(google::GLOG_WARNING), Contains("layer2 have no data"));

    // Earlier calls left decoded pixels in the image. Refilling it with 0x11, a value none of the
    // probes above had, makes any later write visible.
    setCimageValue(image.get(), 0x11);
    const ScopedDecoder failing(failLayer1);
    EXPECT_EQ(fetchNotePageLayer(path, 1, "LAYER1", image.get()), 9);
    // The image can still be read after failLayer1 has freed its buffer, so decoding has to go
    // through a separate buffer and reach the image only on success. Decoding straight into the
    // image would break both.
    EXPECT_EQ(getPixVal(image.get(), iw::test::kP3.y, iw::test::kP3.x), 0x11u) << "left as it was";
}

}  // namespace
}  // namespace notecore
