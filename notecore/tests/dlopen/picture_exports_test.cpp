// The picture, cover and layer-information exports through libnotecore.so on "pics.note" (a
// KESTREL note with a system-background page, a landscape user-background page, a page without
// layers, a second system-background page and a JPEG cover key), a mark and title notes. The
// pictures are read back from their files.

#include "loaded_library.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/picture_files.h"
#include "note_fixture/picture_notes.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using iw::test::DecodedPng;
using iw::test::LogCapture;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using notecore::test::LoadedLibrary;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// A file that does not exist gives an empty optional, so a test can assert on the result before
// using it.
std::optional<DecodedPng> pngAt(const std::string& path) {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return iw::test::readPng(readFileBytes(path));
}

// Fixture with one pics.note shared by the whole suite, and an output folder and a context for
// each test. A test that changes the note must work on a copy, as LayerInformation does, or later
// tests would read the changed file.
class PictureExports : public LoadedLibrary {
protected:
    static void SetUpTestSuite() {
        // The base class sets up first and tears down last, so the shared note is written and
        // removed within the base's own set-up and tear-down.
        LoadedLibrary::SetUpTestSuite();
        notes_ = new TempFolder;
        iw::test::writePicturesNote(notes_->file("pics.note"));
    }
    static void TearDownTestSuite() {
        delete notes_;
        LoadedLibrary::TearDownTestSuite();
    }
    // Each test begins with machine type 3, even if the one before it chose another.
    void SetUp() override {
        context = NOTECORE_EXPORT(createInkWardenNote)();
        ASSERT_TRUE(NOTECORE_EXPORT(initNoteProcess)(3, context));
    }
    // GoogleTest runs this after a failed ASSERT too, so the context is freed however the test
    // ends.
    void TearDown() override { NOTECORE_EXPORT(freeCommon)(context); }

    static inline TempFolder* notes_ = nullptr;
    // Evaluated for each test's fixture object, which GoogleTest creates after SetUpTestSuite, so
    // notes_ already points to the folder.
    const std::string pics = notes_->file("pics.note");
    TempFolder out;
    std::int64_t context = 0;
};

TEST_F(PictureExports, ThumbnailsFitThePagesOrientation) {
    const auto forPc = NOTECORE_EXPORT(generateNoteThumnailForPC);
    const auto current = NOTECORE_EXPORT(generateThumbnails);
    struct Case {
        int page, width, height, pngWidth, pngHeight;
    };
    // Both exports are held to the same results. The braced list also needs them to have the same
    // type, or it would not compile.
    for (const auto thumbnail : {forPc, current}) {
        // Each size is asked for in the wrong orientation on purpose. Landscape page 2 asked for
        // as 240 x 320 comes back 320 x 240, and portrait page 1 asked for as 320 x 240 comes back
        // 240 x 320.
        for (const Case& c : {Case{2, 240, 320, 320, 240}, Case{1, 320, 240, 240, 320}}) {
            SCOPED_TRACE(c.page);
            const std::string png = out.file("thumbs/" + std::to_string(c.page) + ".png");
            ASSERT_TRUE(thumbnail(pics.c_str(), c.page, png.c_str(), c.width, c.height, context));
            const auto picture = pngAt(png);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width, c.pngWidth);
            EXPECT_EQ(picture->height, c.pngHeight);
            EXPECT_EQ(picture->channels, 4);
        }
        // A page without layers is a white one-channel picture of the size asked.
        const std::string blank = out.file("thumbs/3.png");
        ASSERT_TRUE(thumbnail(pics.c_str(), 3, blank.c_str(), 240, 320, context));
        const auto white = pngAt(blank);
        ASSERT_TRUE(white);
        EXPECT_EQ(white->channels, 1);
        EXPECT_EQ(white->width, 240);
        EXPECT_EQ(white->height, 320);
        // With one channel there is one sample for each pixel, so 240 * 320 = 76800 samples of 255
        // mean that the whole picture is white.
        EXPECT_EQ(std::count(white->samples.begin(), white->samples.end(), 255), 240 * 320);
        // Pages are numbered from 1, so 0 is refused.
        EXPECT_FALSE(thumbnail(pics.c_str(), 0, out.file("thumbs/0.png").c_str(), 240, 320, context));
    }
}

TEST_F(PictureExports, ThumbnailsRefuseWhatCannotBeWritten) {
    const auto forPc = NOTECORE_EXPORT(generateNoteThumnailForPC);
    // A regular file named "plain" stands where the next call needs a folder, so the folder for
    // "plain/1.png" cannot be made.
    iw::test::writeFileBytes(out.file("plain"), "x");
    LogCapture log;
    EXPECT_FALSE(forPc(pics.c_str(), 1, out.file("plain/1.png").c_str(), 240, 320, context));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("parseAndCreateFileDirIfNotExists error"));
    EXPECT_FALSE(forPc(pics.c_str(), 1, "", 240, 320, context));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("para error.(empty or not exist)"));
    // A handle that was valid once but has been freed must be refused, and the call must leave no
    // picture behind.
    const std::int64_t freed = NOTECORE_EXPORT(createInkWardenNote)();
    NOTECORE_EXPORT(freeCommon)(freed);
    EXPECT_FALSE(forPc(pics.c_str(), 1, out.file("1.png").c_str(), 240, 320, freed));
    EXPECT_FALSE(std::filesystem::exists(out.file("1.png")));
}

TEST_F(PictureExports, MarkThumbnails) {
    const auto markThumbnail = NOTECORE_EXPORT(generateMarkThumbnails);
    const std::string mark = out.file("a.mark");
    iw::test::writeMarkNote(mark);
    const std::string inked = out.file("m/1.png");
    // At this size the page's coordinates hold for the picture as well, so the corner of the ink
    // block can be probed without scaling.
    ASSERT_TRUE(markThumbnail(mark.c_str(), 1, inked.c_str(), 1404, 1872));
    const auto picture = pngAt(inked);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->channels, 4);
    EXPECT_EQ(picture->at(0, 0)[3], 0) << "transparent background";
    EXPECT_EQ(picture->at(iw::test::kMarkInkBlock.x0, iw::test::kMarkInkBlock.y0)[3], 255);

    LogCapture log;
    // Page 2 has nothing to draw. The call must fail with its own message and must not leave an
    // empty picture.
    EXPECT_FALSE(markThumbnail(mark.c_str(), 2, out.file("m/2.png").c_str(), 240, 320));
    EXPECT_FALSE(std::filesystem::exists(out.file("m/2.png")));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("current page color is empty"));

    // Only the version differs from the mark accepted above, so the refusal can come from nothing
    // else in the file.
    iw::test::MarkNote older;
    older.version = "IW_FILE_VER_20230015";
    iw::test::writeMarkNote(out.file("old.mark"), older);
    EXPECT_FALSE(markThumbnail(out.file("old.mark").c_str(), 1, out.file("m/old.png").c_str(), 240, 320));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("old file version. not supported."));

    // The last check in this test is that a message is absent, so whatever the earlier calls
    // logged has to go first.
    log.clear();
    EXPECT_FALSE(markThumbnail(out.file("missing.mark").c_str(), 1, out.file("m/x.png").c_str(), 240, 320));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("sMarkPath not exist."));
    // The missing file must end the call early, before anything containing "End." is logged.
    EXPECT_THAT(allMessages(log), Not(Contains(HasSubstr("End."))));
}

// Without PAGEMACHINETYPE a page of a HERON mark has the small page's geometry; a stream that
// covers only half the page leaves the rest transparent.
TEST_F(PictureExports, MarkGeometryAndShortStreams) {
    const auto markThumbnail = NOTECORE_EXPORT(generateMarkThumbnails);
    iw::test::MarkNote heron;
    heron.model = "HERON";
    heron.pageMachineType = false;
    heron.halfStream = true;
    iw::test::writeMarkNote(out.file("heron.mark"), heron);
    const std::string png = out.file("heron.png");
    ASSERT_TRUE(markThumbnail(out.file("heron.mark").c_str(), 1, png.c_str(), 1404, 1872));
    const auto picture = pngAt(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->at(iw::test::kMarkInkBlock.x0, iw::test::kMarkInkBlock.y0)[3], 255);
    // The pixel just left of the block is clear while the block's first pixel is opaque. Decoding
    // with a wrong page width would shift the rows and break this pair.
    EXPECT_EQ(picture->at(iw::test::kMarkInkBlock.x0 - 1, iw::test::kMarkInkBlock.y0)[3], 0);
    // Row 1800 lies below the middle of the page at 936, so the half stream never reaches it.
    EXPECT_EQ(picture->at(700, 1800)[3], 0);
}

TEST_F(PictureExports, Bitmaps) {
    // The ratio 0.5 turns 1404 x 1872 into 702 x 936. A loaded page has status 1, a failed one -1
    // and no pixels.
    const CNoteImage page = NOTECORE_EXPORT(loadNotePageBitmapForPC)(pics.c_str(), 1, 0.5f);
    EXPECT_EQ(page.width, 702);
    EXPECT_EQ(page.height, 936);
    EXPECT_EQ(page.status, 1);
    const CNoteImage missing = NOTECORE_EXPORT(loadNotePageBitmapForPC)(out.file("none.note").c_str(), 1, 0.5f);
    EXPECT_EQ(missing.status, -1);
    EXPECT_EQ(missing.pixel, nullptr);
    const CNoteImage noMark = NOTECORE_EXPORT(loadMarkPageBitmapForPC)(out.file("none.mark").c_str(), 1);
    EXPECT_EQ(noMark.pixel, nullptr);
    EXPECT_EQ(noMark.width, 0);
    EXPECT_EQ(noMark.height, 0);
    EXPECT_EQ(noMark.status, -1);

    // The record's R, G, B, A bytes are written with their true colours.
    const std::size_t bytes = std::size_t(page.width) * page.height * 4;
    // The bytes are copied before the save, so the expected value does not depend on what the
    // export does with the buffer. That is 702 * 936 * 4 = 2628288 bytes, compared with the
    // decoded samples in the same order.
    const std::string before(reinterpret_cast<const char*>(page.pixel), bytes);
    const std::string png = out.file("bitmap.png");
    ASSERT_TRUE(NOTECORE_EXPORT(bitmapSaveAsPng)(page, png.c_str()));
    const auto picture = pngAt(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->channels, 4);
    EXPECT_EQ(std::string(picture->samples.begin(), picture->samples.end()), before);
    // A zeroed record has no pixels and must be refused.
    EXPECT_FALSE(NOTECORE_EXPORT(bitmapSaveAsPng)(CNoteImage{}, out.file("none.png").c_str()));
    // The page is freed only here because bitmapSaveAsPng reads its pixels.
    NOTECORE_EXPORT(freeCNoteImage)(page);
}

TEST_F(PictureExports, ColouredMarkPageTurnsToTheRequestedOrientation) {
    const std::string mark = out.file("c.mark");
    iw::test::writeMarkNote(mark);
    const std::string png = out.file("red.png");
    // The page is portrait, and asking for 1872 x 1404 makes the export turn it.
    ASSERT_TRUE(NOTECORE_EXPORT(loadMarkPageWithColorPngForPC)(mark.c_str(), 1, 1, 1872, 1404, png.c_str()));
    const auto picture = pngAt(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1872);
    EXPECT_EQ(picture->height, 1404);
    // Turned counter-clockwise: page pixel (x, y) lands at (y, 1403 - x).
    const auto& ink = iw::test::kMarkInkBlock;
    // The probe is ten pixels inside the ink block in both directions, away from its edges. The y
    // axis flips because the page's left edge becomes the bottom row: page pixel (0, 0) lands at
    // (0, 1403).
    const std::uint8_t* red = picture->at(ink.y0 + 10, 1403 - (ink.x0 + 10));
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    EXPECT_EQ(red[3], 255);
    // This corner is the page's top right pixel (1403, 0), which has no ink.
    EXPECT_EQ(picture->at(0, 0)[3], 0);
}

TEST_F(PictureExports, TitlePictures) {
    const auto noteTitle = NOTECORE_EXPORT(generateNoteTitlePngForPC);
    const std::string old = out.file("old.note");
    iw::test::writeTitleNote(old);
    const std::string png = out.file("t/old.png");
    ASSERT_TRUE(noteTitle(old.c_str(), 1, png.c_str()));
    auto picture = pngAt(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 100);
    ASSERT_EQ(picture->height, 40);
    // Counting the differences gives one failure with a number instead of up to 4000 separate
    // ones.
    int mismatches = 0;
    // For this older note the picture starts at the page's left edge and five rows down. Pixel (0,
    // 0) is page pixel (0, 5), columns 0 to 89 come from the page and the last ten are white.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            mismatches += *picture->at(x, y) != (x < 90 ? iw::test::titlePageValue(x, 5 + y) : 255);
    EXPECT_EQ(mismatches, 0);

    iw::test::TitleNote cropped;
    cropped.version = "IW_FILE_VER_20260016";
    // The rectangle reads as left, top, width and height. With the newer version the picture is
    // exactly this cut-out: pixel (0, 0) is page pixel (20, 5) and the last one, (99, 39), is page
    // pixel (119, 44).
    cropped.rect = "20,5,100,40";
    const std::string current = out.file("current.note");
    iw::test::writeTitleNote(current, cropped);
    // Written to the same path as before, so the new picture must replace the old one for the
    // check below to hold.
    ASSERT_TRUE(noteTitle(current.c_str(), 1, png.c_str()));
    picture = pngAt(png);
    ASSERT_TRUE(picture);
    mismatches = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) mismatches += *picture->at(x, y) != iw::test::titlePageValue(20 + x, 5 + y);
    EXPECT_EQ(mismatches, 0);

    const std::string page = out.file("t/page.png");
    ASSERT_TRUE(NOTECORE_EXPORT(generatePageTitlePng)(current.c_str(), 1, 1, page.c_str()));
    // For this title both exports must produce the same file, byte for byte.
    EXPECT_EQ(readFileBytes(page), readFileBytes(png));

    // The numbers on either side of the valid 1 are refused, and no file is created for them.
    for (const int number : {0, 2}) {
        EXPECT_FALSE(noteTitle(current.c_str(), number, out.file("t/none.png").c_str()));
        EXPECT_FALSE(std::filesystem::exists(out.file("t/none.png")));
    }
}

TEST_F(PictureExports, StoredCovers) {
    const auto cover = NOTECORE_EXPORT(fetchFileCover);
    const std::string folder = out.file("covers");
    // The size asked for decides the file name: 1404 x 1872 gives full_screen_cover.jpg, while 240
    // x 320 gives cover.jpg.
    CoverResult full = cover(pics.c_str(), 0, folder.c_str(), 1404, 1872, 0, false, context);
    ASSERT_TRUE(full.success);
    EXPECT_EQ(std::string(full.coverPath), folder + "/full_screen_cover.jpg");
    const auto size = iw::test::readJpegSize(readFileBytes(full.coverPath));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 1404);
    EXPECT_EQ(size->height, 1872);
    // On success the path belongs to the caller, who releases it with free.
    std::free(full.coverPath);

    // The folder is passed with a trailing slash this time, and the returned path must not contain
    // a double one.
    CoverResult small = cover(pics.c_str(), 0, (folder + "/").c_str(), 240, 320, 0, false, context);
    ASSERT_TRUE(small.success);
    EXPECT_EQ(std::string(small.coverPath), folder + "/cover.jpg");
    EXPECT_EQ(iw::test::readJpegSize(readFileBytes(small.coverPath))->width, 240);
    std::free(small.coverPath);
    // The temporary copy must not outlive a successful call.
    EXPECT_FALSE(std::filesystem::exists(folder + "/coverTmp.jpg"));

    // A cover that exists is handed out unread; a leftover temporary copy goes.
    iw::test::writeFileBytes(folder + "/coverTmp.jpg", "left over");
    CoverResult again = cover(pics.c_str(), 0, folder.c_str(), 240, 320, 0, false, context);
    ASSERT_TRUE(again.success);
    EXPECT_EQ(std::string(again.coverPath), folder + "/cover.jpg");
    EXPECT_FALSE(std::filesystem::exists(folder + "/coverTmp.jpg"));
    std::free(again.coverPath);

    LogCapture log;
    CoverResult none = cover(pics.c_str(), 0, "", 240, 320, 0, false, context);
    EXPECT_FALSE(none.success);
    // A refused call returns an empty string and not a null pointer, so the path can be read
    // without a null check.
    EXPECT_STREQ(none.coverPath, "");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("para is empty"));
}

TEST_F(PictureExports, RefusedStoredCovers) {
    const auto cover = NOTECORE_EXPORT(fetchFileCover);
    struct Case {
        const char* name;
        std::string key;
        std::string bytes;
    };
    LogCapture log;
    // The first row has a key the library does not know, the second a known key whose bytes are no
    // picture.
    for (const Case& c : {Case{"unknown key", "COVER_4", ""}, Case{"garbage", "COVER_1", "not a picture"}}) {
        SCOPED_TRACE(c.name);
        iw::test::PicturesNote plan;
        plan.coverKey = c.key;
        plan.coverBytes = c.bytes;
        const std::string note = out.file(std::string(c.name) + ".note");
        iw::test::writePicturesNote(note, plan);
        // The same last arguments let PageCovers draw a page as the cover. A stored cover that
        // cannot be used must fail nevertheless, without falling back to a page picture.
        const CoverResult refused = cover(note.c_str(), 0, out.file("c").c_str(), 240, 320, 1, true, context);
        EXPECT_FALSE(refused.success);
        EXPECT_STREQ(refused.coverPath, "");
    }
    // The log covers both rows, and this message belongs to the unknown key.
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("unknow cover type"));
    EXPECT_FALSE(std::filesystem::exists(out.file("c/cover.png")));
}

TEST_F(PictureExports, CoverLengthsOutsideTheFileAreRefused) {
    iw::test::PicturesNote plan;
    plan.coverKey = "COVER_1";
    iw::test::writePicturesNote(out.file("base.note"), plan);
    const std::string base = readFileBytes(out.file("base.note"));
    // The cover block is the last block before the footer: find it by its PNG signature.
    const std::size_t coverData = base.rfind("\x89PNG");
    ASSERT_NE(coverData, std::string::npos);
    // The length of the cover block is stored in the four bytes directly before its data.
    const std::size_t lengthWord = coverData - 4;
    // Everything from the cover's first byte to the end of the file, footer included. If the file
    // had 1000 bytes and the data began at 900, rest would be 100, and 101 the smallest length
    // that runs past the end.
    const auto rest = std::int32_t(base.size() - coverData);
    for (const std::int32_t length : {-1, 0x7FFFFFFF, rest + 1}) {
        SCOPED_TRACE(length);
        std::string damaged = base;
        // Only the length word is overwritten, and the file keeps its size, so the refusal is due
        // to the length alone.
        std::memcpy(damaged.data() + lengthWord, &length, 4);
        iw::test::writeFileBytes(out.file("damaged.note"), damaged);
        const CoverResult refused =
            NOTECORE_EXPORT(fetchFileCover)(out.file("damaged.note").c_str(), 0, out.file("d").c_str(), 240, 320, 1, true, context);
        EXPECT_FALSE(refused.success);
    }
}

TEST_F(PictureExports, PageCovers) {
    const auto cover = NOTECORE_EXPORT(fetchFileCover);
    iw::test::PicturesNote plan;
    plan.coverKey = "";
    const std::string note = out.file("pages.note");
    iw::test::writePicturesNote(note, plan);
    LogCapture log;
    // Without a stored cover, page 0 stands for the last page, and with these last two arguments
    // no picture is made of it.
    const CoverResult refused = cover(note.c_str(), 0, out.file("p").c_str(), 240, 320, 0, false, context);
    EXPECT_FALSE(refused.success);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(" last page, do not generate png as cover"));
    // Page 0 and a page beyond the end both fall back to the last page, as the file name 4.png
    // shows.
    for (const int page : {0, 99}) {
        CoverResult last = cover(note.c_str(), page, out.file("p").c_str(), 240, 320, 1, true, context);
        ASSERT_TRUE(last.success);
        EXPECT_EQ(std::string(last.coverPath), out.file("p") + "/4.png");
        EXPECT_EQ(pngAt(last.coverPath)->width, 240);
        std::free(last.coverPath);
    }
    // With machine type 5 the size 2560 x 1920 counts as full screen for landscape page 2, so the
    // name gets the full_screen_ prefix. Under type 3 it was 1404 x 1872 that did so.
    ASSERT_TRUE(NOTECORE_EXPORT(initNoteProcess)(5, context));
    CoverResult large = cover(note.c_str(), 2, out.file("p").c_str(), 2560, 1920, 1, true, context);
    ASSERT_TRUE(large.success);
    EXPECT_EQ(std::string(large.coverPath), out.file("p") + "/full_screen_2.png");
    std::free(large.coverPath);
    // The machine type outlives the context, so freeing the context would not undo the change
    // above.
    ASSERT_TRUE(NOTECORE_EXPORT(initNoteProcess)(3, context));
}

TEST_F(PictureExports, LayerInformation) {
    const std::string note = out.file("layers.note");
    // The test edits the note, and the other tests share the original.
    std::filesystem::copy(pics, note);
    const auto setBoth = NOTECORE_EXPORT(setPageLayerinfoandseq);
    const auto fetch = NOTECORE_EXPORT(fetchPageLayerinfo);
    const auto shadow = NOTECORE_EXPORT(IsNeedDrawTitleShadow);
    // Copies the pixels into a string so that pages can be compared after the image is freed. A
    // page that fails to load gives an empty string.
    const auto render = [&](int page) {
        const CNoteImage image = NOTECORE_EXPORT(loadNotePageBitmapForPC)(note.c_str(), page, 1.0f);
        std::string pixels;
        if (image.pixel) pixels.assign(reinterpret_cast<const char*>(image.pixel), std::size_t(image.width) * image.height * 4);
        NOTECORE_EXPORT(freeCNoteImage)(image);
        return pixels;
    };
    std::vector<std::string> pages;
    // Pages 2 to 4 are kept at index page - 2 and rendered again after page 1 is edited, to show
    // that the edit leaves them alone.
    for (int page = 2; page <= 4; ++page) pages.push_back(render(page));
    const auto before = readFileBytes(note);
    ASSERT_TRUE(setBoth(note.c_str(), 1, "a:b", "MAINLAYER,BGLAYER"));
    const auto after = readFileBytes(note);
    // The edit only appends: all the bytes of the old file are still there at the front.
    EXPECT_EQ(after.substr(0, before.size()), before);
    for (int page = 2; page <= 4; ++page) EXPECT_EQ(render(page), pages[std::size_t(page - 2)]) << page;
    // The returned string is the caller's to free. Each later reset takes the new string and frees
    // the one before it.
    std::unique_ptr<char, decltype(&std::free)> info(fetch(note.c_str(), 1), &std::free);
    EXPECT_STREQ(info.get(), "a:b");
    ASSERT_TRUE(setBoth(note.c_str(), 1, "a:b", "MAINLAYER,BGLAYER"));
    // Setting the values the page already has must not make the file grow.
    EXPECT_EQ(readFileBytes(note).size(), after.size());
    // A refused sequence must leave the file unchanged down to the last byte.
    EXPECT_FALSE(setBoth(note.c_str(), 1, "none", "MAINLAYER><MAINLAYER:99"));
    EXPECT_EQ(readFileBytes(note), after);

    ASSERT_TRUE(setBoth(note.c_str(), 3, "", ""));
    info.reset(fetch(note.c_str(), 3));
    EXPECT_STREQ(info.get(), "none");
    EXPECT_FALSE(shadow(note.c_str(), 3));
    // The separator # is read back as a colon, so "x#y" returns as "x:y".
    ASSERT_TRUE(NOTECORE_EXPORT(setPageLayerinfo)(note.c_str(), 3, "x#y"));
    info.reset(fetch(note.c_str(), 3));
    EXPECT_STREQ(info.get(), "x:y");

    LogCapture log;
    // Page 0 is out of range. The call logs an error but still returns a string, the same "none"
    // that a page without layer information gives.
    info.reset(fetch(note.c_str(), 0));
    EXPECT_STREQ(info.get(), "none");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("illeage para iPage:0"));
    EXPECT_EQ(fetch("", 1), nullptr);

    EXPECT_TRUE(shadow(note.c_str(), 1));
    // The answer depends on MAINLAYER being in the sequence, not on its position. Page 4 has only
    // the background and needs no shadow.
    ASSERT_TRUE(setBoth(note.c_str(), 1, "a", "BGLAYER,MAINLAYER"));
    EXPECT_TRUE(shadow(note.c_str(), 1));
    EXPECT_FALSE(shadow(note.c_str(), 4));  // "BGLAYER"
    EXPECT_FALSE(shadow("", 1));
}

// Thumbnails of every page and the cover, for a person to look at.
TEST_F(PictureExports, PicturesOfTheWholeNote) {
    // These pictures go to the build's output directory and not to the test's temporary folder.
    const std::filesystem::path output = std::filesystem::path(NOTECORE_TEST_OUTPUT_DIR) / "pictures";
    std::filesystem::create_directories(output);
    std::cout << "pictures written to " << output.string() << '\n';
    for (int page = 1; page <= 4; ++page) {
        const std::string png = (output / (std::to_string(page) + ".png")).string();
        ASSERT_TRUE(NOTECORE_EXPORT(generateNoteThumnailForPC)(pics.c_str(), page, png.c_str(), 257, 342, context));
        const auto picture = pngAt(png);
        ASSERT_TRUE(picture);
        // Page 2 is the only landscape page, so its picture is the requested 257 x 342 turned to
        // 342 x 257.
        const bool landscape = page == 2;
        EXPECT_EQ(picture->width, landscape ? 342 : 257);
        EXPECT_EQ(picture->height, landscape ? 257 : 342);
    }
    CoverResult cover =
        NOTECORE_EXPORT(fetchFileCover)(pics.c_str(), 0, output.string().c_str(), 257, 342, 0, true, context);
    ASSERT_TRUE(cover.success);
    EXPECT_EQ(iw::test::readJpegSize(readFileBytes(cover.coverPath))->height, 342);
    std::free(cover.coverPath);
}

}  // namespace
