// What the picture workers report when a picture cannot be written (a folder that refuses the
// file, through the system-call seam), what a cover reuses, the JPEG files beside PNG and the
// area resize of the pictures, and a thumbnail against the pictures it is made of.

#include "IwProcess/IwDataProcess/file_cover.h"
#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/page_pictures.h"
#include "morvo_draw_and_recg/include/tools/area_resize.h"
#include "morvo_draw_and_recg/include/tools/jpeg_codec.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "main_road.h"
#include "note_fixture/picture_notes.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace notecore {
namespace {

using iw::test::TempFolder;

class PictureFailures : public testing::Test {
protected:
    void SetUp() override { iw::test::writePicturesNote(pics); }

    // Opens for writing fail in the folder "refused"; every open of the note is counted.
    void refuseWritesAndCountOpens() {
        seam.calls().fopen = [this](const char* path, const char* mode) -> std::FILE* {
            if (pics == path) ++noteOpens;
            if (std::strstr(path, "/refused/") && mode[0] == 'w') {
                errno = EACCES;
                return nullptr;
            }
            return std::fopen(path, mode);
        };
    }

    TempFolder folder;
    const std::string pics = folder.file("pics.note");
    test::SystemCallSeam seam;
    int noteOpens = 0;
};

TEST_F(PictureFailures, APictureThatIsNotWrittenIsAFailure) {
    std::filesystem::create_directories(folder.path() / "refused");
    refuseWritesAndCountOpens();
    RequestedSize size{240, 320};
    EXPECT_EQ(fetchNotePagePngWithSpecifySizeForPC(0, pics, 1, "MAINLAYER", size, folder.file("refused/1.png")), 18);
    EXPECT_EQ(fetchNotePagePngWithSpecifySize(0, pics, 3, "nolayer", size, folder.file("refused/3.png")), 18);
    RequestedSize empty{0, 320};
    EXPECT_EQ(fetchNotePagePngWithSpecifySize(0, pics, 3, "nolayer", empty, folder.file("empty.png")), 18);
    EXPECT_EQ(fetchNotePagePngWithSpecifySizeForPC(0, pics, 1, "MAINLAYER", empty, folder.file("empty.png")), 18);
    const FileCover cover = fetchFileCoverImpl(0, pics, 0, folder.file("refused"), 240, 320, 0, true);
    EXPECT_EQ(cover.flag, 0);
    EXPECT_EQ(cover.path, "");
}

TEST_F(PictureFailures, AnExistingCoverIsReusedWithoutReadingTheStoredPicture) {
    refuseWritesAndCountOpens();
    ASSERT_EQ(fetchFileCoverImpl(0, pics, 0, folder.file("covers"), 240, 320, 0, false).flag, 1);
    const int firstOpens = noteOpens;
    noteOpens = 0;
    const FileCover reused = fetchFileCoverImpl(0, pics, 0, folder.file("covers"), 240, 320, 0, false);
    EXPECT_EQ(reused.flag, 1);
    EXPECT_EQ(reused.path, folder.file("covers") + "/cover.jpg");
    // Only the footer is read to learn the cover's key.
    EXPECT_LT(noteOpens, firstOpens);
}

TEST(JpegFiles, WrittenByExtensionAndReadByContent) {
    TempFolder folder;
    cv::Mat picture(40, 30, CV_8UC3, cv::Scalar(200, 100, 50));
    ASSERT_TRUE(iw_imwrite(folder.file("a.jpg"), picture));
    const cv::Mat back = iw_imread(folder.file("a.jpg"), -1);
    ASSERT_EQ(back.type(), CV_8UC3);
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_LE(cv::norm(back, picture, cv::NORM_INF), 4.0);
    EXPECT_TRUE(decodeJpeg({0xFF, 0xD8, 0xFF, 0xE0, 0x00}, -1).empty());
    EXPECT_FALSE(iw_imwrite(folder.file("a.gif"), picture));
}

TEST(AreaResize, AgreesWithOpenCvUpToRounding) {
    cv::Mat page(1872, 1404, CV_8UC4);
    cv::randu(page, 0, 256);
    for (const cv::Size size : {cv::Size(257, 342), cv::Size(702, 936), cv::Size(1000, 1300), cv::Size(1, 1)}) {
        SCOPED_TRACE(size);
        cv::Mat ours;
        cv::Mat theirs;
        resizeArea(page, ours, size);
        cv::resize(page, theirs, size, 0, 0, cv::INTER_AREA);
        ASSERT_EQ(ours.size(), size);
        EXPECT_LE(cv::norm(ours, theirs, cv::NORM_INF), 1.0);
    }
}

// The thumbnail is rendered without any layer's own picture; it must give the bytes of making
// those pictures, stacking them over the background and shrinking the page.
TEST(Thumbnails, AreTheLayerPicturesStackedOverTheBackgroundAndShrunk) {
    TempFolder folder;
    const std::string path = test::writeMainRoad(folder.file("page.note"));
    const std::string layers = iw::test::MainRoadNote{}.layerSeq;
    RequestedSize size{257, 342};
    ASSERT_EQ(fetchNotePagePngWithSpecifySizeForPC(0, path, 1, layers, size, folder.file("thumb.png")), 0);

    const LayerImageResult pictures = preLoadNotePageImpl(path, 1, layers, test::readPageRecord(path), kRotation0,
                                                          kRotation0, ColourMode::Note, "KESTREL");
    ASSERT_EQ(pictures.code, 0);
    ASSERT_EQ(pictures.pictures.size(), 3U);
    cv::Mat stack = pictures.pictures[1].picture.clone();
    ASSERT_TRUE(copyMat(pictures.pictures[0].picture, stack));
    cv::Mat page = pictures.pictures[2].picture.clone();
    ASSERT_TRUE(overlayImage_back(stack, page));
    cv::Mat expected;
    resizeArea(page, expected, cv::Size(size[0], size[1]));

    const cv::Mat thumbnail = iw_imread(folder.file("thumb.png"), -1);
    ASSERT_EQ(thumbnail.size(), expected.size());
    ASSERT_EQ(thumbnail.type(), expected.type());
    EXPECT_EQ(cv::countNonZero(thumbnail.reshape(1) != expected.reshape(1)), 0);
}

}  // namespace
}  // namespace notecore
