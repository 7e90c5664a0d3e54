// The background exports on "pics.note": a page's background for the context's screen, the
// system background alone, the stored user background, and the style name and digest; and the
// worker that decodes a system background.

#include "IwProcess/IwDataProcess/style_data.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "log_capture/log_capture.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/picture_notes.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::TempFolder;
using testing::Contains;
using testing::Not;

constexpr std::uint32_t kGreyRow = 0xFFC9C9C9;  // 201, 201, 201, 255
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

std::uint32_t pixelAt(const CNoteImage& image, int x, int y) { return image.pixel[std::size_t(y) * image.width + x]; }

bool samePixels(const CNoteImage& first, const CNoteImage& second) {
    return first.width == second.width && first.height == second.height &&
           std::memcmp(first.pixel, second.pixel, std::size_t(first.width) * first.height * 4) == 0;
}

struct ImageRecord {
    CNoteImage image;
    explicit ImageRecord(CNoteImage made) : image(made) {}
    ~ImageRecord() { freeCNoteImage(image); }
    ImageRecord(const ImageRecord&) = delete;
    ImageRecord& operator=(const ImageRecord&) = delete;
};

std::unique_ptr<char, decltype(&std::free)> owned(char* text) { return {text, &std::free}; }

class BackgroundExports : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        iw::test::writePicturesNote(folder_->file("pics.note"));
    }
    static void TearDownTestSuite() { delete folder_; }
    void SetUp() override { context = createInkWardenNote(); }
    void TearDown() override {
        freeCommon(context);
        resetGeometry();
    }

    static TempFolder* folder_;
    const std::string pics = folder_->file("pics.note");
    std::int64_t context = 0;
};
TempFolder* BackgroundExports::folder_ = nullptr;

TEST_F(BackgroundExports, StyleForTheScreenIsScaledByTheRatio) {
    const ImageRecord half(getStyle(pics.c_str(), 1, 0.5f, context));
    ASSERT_NE(half.image.pixel, nullptr);
    EXPECT_EQ(half.image.width, 702);
    EXPECT_EQ(half.image.height, 936);
    EXPECT_EQ(half.image.status, 1);
    // Area interpolation: a grey row and a white row make one row of their mean.
    EXPECT_EQ(pixelAt(half.image, 500, 25), 0xFFE4E4E4u);
    EXPECT_EQ(pixelAt(half.image, 500, 30), kWhite);

    const ImageRecord full(getStyle(pics.c_str(), 1, 1.0f, context));
    EXPECT_EQ(full.image.width, 1404);
    EXPECT_EQ(full.image.height, 1872);
    EXPECT_EQ(pixelAt(full.image, 1000, 1000), kGreyRow);
    EXPECT_EQ(pixelAt(full.image, 1000, 1010), kWhite);

    ASSERT_TRUE(screenRotation(context, 1090, 0, 0));
    const ImageRecord turned(getStyle(pics.c_str(), 1, 1.0f, context));
    EXPECT_EQ(turned.image.width, 1872);
    EXPECT_EQ(turned.image.height, 1404);
}

TEST_F(BackgroundExports, StyleRefusesAFreedContextAndARatioBelowOnePixel) {
    const std::int64_t freed = createInkWardenNote();
    freeCommon(freed);
    const ImageRecord none(getStyle(pics.c_str(), 1, 0.5f, freed));
    EXPECT_EQ(none.image.pixel, nullptr);
    EXPECT_EQ(none.image.status, 0);
    LogCapture log;
    const ImageRecord tiny(getStyle(pics.c_str(), 1, 0.0001f, context));
    EXPECT_EQ(tiny.image.pixel, nullptr);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("ratio error"));
}

TEST_F(BackgroundExports, SystemStyleGivesTheBytesOfTheScreenStyle) {
    const ImageRecord screen(getStyle(pics.c_str(), 1, 0.5f, context));
    const ImageRecord system(getStyleBySystem(pics.c_str(), 1, 0.5f));
    EXPECT_EQ(system.image.status, 1);
    EXPECT_TRUE(samePixels(system.image, screen.image));

    const ImageRecord fullScreen(getStyle(pics.c_str(), 1, 1.0f, context));
    const ImageRecord unscaled(getSystemStyle(pics.c_str(), 1));
    EXPECT_EQ(unscaled.image.status, 1);
    EXPECT_TRUE(samePixels(unscaled.image, fullScreen.image));

    LogCapture log;
    const ImageRecord user(getStyleBySystem(pics.c_str(), 2, 0.5f));
    EXPECT_EQ(user.image.pixel, nullptr);
    EXPECT_EQ(user.image.status, 0);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user style, please use getSystemStyle"));
}

TEST_F(BackgroundExports, SystemStyleAsAFile) {
    TempFolder out;
    const std::string png = out.file("style.png");
    EXPECT_EQ(getStyleBySystemAsFile(pics.c_str(), png.c_str(), 1, 0.5f), 1);
    const cv::Mat written = iw_imread(png, -1);
    EXPECT_EQ(written.type(), CV_8UC1);
    EXPECT_EQ(written.cols, 702);
    EXPECT_EQ(written.rows, 936);
    LogCapture log;
    EXPECT_EQ(getStyleBySystemAsFile(pics.c_str(), out.file("missing/style.png").c_str(), 1, 0.5f), -1);
    EXPECT_EQ(getStyleBySystemAsFile(pics.c_str(), png.c_str(), 2, 0.5f), 0);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("getStyleBySystemAsFile end.//////////"));
}

TEST_F(BackgroundExports, UserStyleHandsOutTheStoredBytes) {
    const std::string paper = iw::test::userPaperPng();
    const ImageRecord user(getUserStyle(pics.c_str(), 2));
    ASSERT_NE(user.image.bytes, nullptr);
    EXPECT_EQ(user.image.width, std::int32_t(paper.size()));
    EXPECT_EQ(user.image.status, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(user.image.bytes), paper.size()), paper);

    LogCapture log;
    const ImageRecord system(getUserStyle(pics.c_str(), 1));
    EXPECT_EQ(system.image.bytes, nullptr);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("sys style, please use getSystemStyle."));

    TempFolder other;
    iw::test::PicturesNote plainName;
    plainName.userDigest = "0";
    iw::test::writePicturesNote(other.file("plain.note"), plainName);
    const ImageRecord plain(getUserStyle(other.file("plain.note").c_str(), 2));
    EXPECT_EQ(plain.image.width, std::int32_t(paper.size()));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("bgstyle:user_paperuserStyleKey:STYLE_user_paper"));
}

TEST_F(BackgroundExports, ComparesStylesByNameAndUserStylesAlsoByDigest) {
    LogCapture log;
    EXPECT_TRUE(compareStyles(pics.c_str(), 1, 4));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("same style."));
    EXPECT_FALSE(compareStyles(pics.c_str(), 1, 2));

    TempFolder other;
    iw::test::NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const auto feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
    const auto first = file.moduleBlock({{"PAGESTYLE", "user_paper"}, {"PAGESTYLEMD5", "ab12"}});
    const auto second = file.moduleBlock({{"PAGESTYLE", "user_paper"}, {"PAGESTYLEMD5", "cd34"}});
    file.tail("tail", file.footer({{"FILE_FEATURE", feature}, {"PAGE1", first}, {"PAGE2", second}}));
    file.writeFile(other.file("two.note"));
    EXPECT_FALSE(compareStyles(other.file("two.note").c_str(), 1, 2));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("diff style MD5."));

    log.clear();
    EXPECT_FALSE(compareStyles(other.file("missing.note").c_str(), 0, 1));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Not(Contains("init_datafile error.")));
}

TEST_F(BackgroundExports, StyleNameAndDigest) {
    EXPECT_STREQ(owned(fetchPageStyle(pics.c_str(), 2)).get(), "user_paper");
    EXPECT_STREQ(owned(fetchPageStyle(pics.c_str(), 9)).get(), "");
    EXPECT_EQ(owned(fetchPageStyleMD5(pics.c_str(), 9)).get(), nullptr);
    EXPECT_STREQ(owned(fetchPageStyleMD5(pics.c_str(), 2)).get(), "ab12");
    EXPECT_STREQ(owned(fetchPageStyleMD5(pics.c_str(), 4)).get(), "0");
}

// The style-data worker on a small note whose background is given as a layer stream.
class StyleDataWorker : public testing::Test {
protected:
    void write(const std::string& version, std::string_view stream, bool withLayer = true) {
        iw::test::NoteFileBuilder file;
        file.header("note", version);
        const auto feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", "KESTREL"}});
        const auto background = withLayer ? file.layerBlock("BGLAYER", stream) : 0;
        const auto page = file.moduleBlock({{"PAGESTYLE", "style_x"}, {"BGLAYER", std::to_string(background)}});
        file.tail("tail", file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page}}));
        file.writeFile(path);
    }
    std::unique_ptr<CIMAGE, decltype(&morvoDestroyImage)> whiteImage() {
        return {morvoCreateImage(1404, 1872, 1, 255), &morvoDestroyImage};
    }

    TempFolder folder;
    const std::string path = folder.file("style.note");
};

TEST_F(StyleDataWorker, DecodesThroughTheTableOfTheFilesVersion) {
    iw::test::RleStreamBuilder stream;
    stream.pair(0x63, 9);  // ten pixels of code 0x63
    write("IW_FILE_VER_20230014", stream.bytes());
    auto image = whiteImage();
    ASSERT_EQ(getStyleData(path, 1, image.get()), 0);
    EXPECT_EQ(image->p[0], 0x9D);
    EXPECT_EQ(image->p[9], 0x9D);
    EXPECT_EQ(image->p[10], 0xFF);

    write("IW_FILE_VER_20260016", stream.bytes());
    ASSERT_EQ(getStyleData(path, 1, image.get()), 0);
    EXPECT_EQ(image->p[0], 0x30);
}

TEST_F(StyleDataWorker, ALayerWithoutBitmapLeavesTheImageAndNoLayerIsRefused) {
    write("IW_FILE_VER_20260016", "");
    auto image = whiteImage();
    unsigned char* const before = image->p;
    EXPECT_EQ(getStyleData(path, 1, image.get()), 0);
    EXPECT_EQ(image->p, before);
    EXPECT_EQ(cv::countNonZero(cimage2Mat(image.get()) != 255), 0);

    write("IW_FILE_VER_20260016", "", false);
    LogCapture log;
    EXPECT_EQ(getStyleData(path, 1, image.get()), 27);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("bglayer have no data"));
    EXPECT_EQ(getStyleData(path, 2, image.get()), 26);
    EXPECT_EQ(getStyleData(folder.file("none.note"), 1, image.get()), 2);
}

}  // namespace
}  // namespace notecore
