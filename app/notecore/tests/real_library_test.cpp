// The binding over the built libnotecore.so, each case on a fresh thread with its own event
// loop, against notes written from the format by the fixture builders.

#include "fresh_thread.h"
#include "std_string_text.h"
#include "native_library/thread_library.h"
#include "native_ports/receive_port.h"
#include "note_ffi/note_errors.h"
#include "note_ffi/note_ffi.h"
#include "note_ffi/note_ffi_bindings.h"

#include "note_fixture/editing_note.h"
#include "note_fixture/navigation_notes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/picture_notes.h"
#include "note_fixture/temp_folder.h"
#include "test_support/log_tail.h"
#include "test_support/run_task.h"

#include <QImageReader>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace iw {
namespace {

using testing::ElementsAre;

using test::qs;

// Compares the answers of the built note library with notes whose contents the tests know: page
// facts, decoded pictures, layer texts, mark files and a file id sent back through a port. The
// bindings and their context belong to the current thread, so a fresh thread begins without a
// context and a test can check what works before one is created. The host table belongs to the
// whole process instead, which is why the test of its absence runs in a child process. Reference
// values come from the fixture's probes, from numbers worked out by hand or from the library's own
// buffers.
QColor pixelAt(const QImage& image, const test::Probe& probe) { return image.pixelColor(probe.x, probe.y); }

class RealLibrary : public testing::Test {
protected:
    void SetUp() override {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        test::writePicturesNote(folder.file("pics.note"));
    }
    void TearDown() override { setNativeLibraryFolder({}); }

    test::TempFolder folder;
    // Its initialiser reads folder, so it has to stay declared after it.
    QString pics = qs(folder.file("pics.note"));
};

TEST_F(RealLibrary, AnswersAboutANoteAndItsPages) {
    test::onFreshThread([&] {
        EXPECT_EQ(note_ffi::initHostApiDL(), 0);
        // Holds because the thread is new: the bindings found by current() are this thread's own,
        // and no earlier test can have left a context in them.
        EXPECT_FALSE(NoteFFIBindings::current().hasContext());
        note_ffi::createInkWardenNote();
        EXPECT_TRUE(NoteFFIBindings::current().hasContext());

        EXPECT_EQ(note_ffi::getNoteVersion(pics), QStringLiteral("IW_FILE_VER_20260016"));
        EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(pics), 4);
        EXPECT_EQ(note_ffi::getFileCreateDevice(pics), 3);
        EXPECT_EQ(note_ffi::updageCheck(pics), 0);
        EXPECT_TRUE(note_ffi::verifyFileUseful(pics));

        EXPECT_EQ(note_ffi::getPageStyleName(pics, 1), QStringLiteral("style_lines"));
        EXPECT_EQ(note_ffi::getPageStyleMD5(pics, 4), QStringLiteral("0"));
        // Page 9 is beyond the four pages and gives an empty text, while page 4 exists and gives
        // the text 0. QString's comparison treats null and empty as equal, so either would pass
        // here.
        EXPECT_EQ(note_ffi::getPageStyleMD5(pics, 9), QString());
        EXPECT_TRUE(note_ffi::compareStyles(pics, 1, 4));
        EXPECT_EQ(note_ffi::fetchPagesOrientation(pics, {1, 2}), (QList<PageOrienInfo>{{1, 1000}, {2, 1090}}));
    });
}

TEST_F(RealLibrary, LayerImagesEqualTheLibrarysOwnBuffers) {
    test::onFreshThread([&] {
        const std::optional<QList<NoteLibImage>> layers = note_ffi::getLayerImageList(pics, 1);
        // ASSERT returns from the lambda, not from the test, which is enough to keep the
        // dereferences below from running on an empty optional.
        ASSERT_TRUE(layers.has_value());
        ASSERT_EQ(layers->size(), 3);

        void* library = dlopen(IW_BIN_DIR "/libnotecore.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr);
        // decltype takes the function's type from its declaration without using the symbol, so the
        // test binary need not link against the library; dlsym supplies the address.
        const auto preLoad = reinterpret_cast<decltype(&::preLoadNotePage)>(dlsym(library, "preLoadNotePage"));
        const auto release = reinterpret_cast<decltype(&::freeCNoteImageList)>(dlsym(library, "freeCNoteImageList"));
        const std::string path = pics.toStdString();
        const CNoteImageList direct = preLoad(path.c_str(), 1, 1.0f, 0);
        ASSERT_EQ(direct.count, 3);
        for (int i = 0; i < 3; ++i) {
            const NoteLibImage& layer = (*layers)[i];
            ASSERT_EQ(layer.image.size(), QSize(1404, 1872)) << i;
            EXPECT_EQ(layer.width, 1404);
            EXPECT_EQ(layer.height, 1872);
            // Compares 1404 * 1872 * 4 = 10513152 bytes in one go. That works because a row of
            // four-byte pixels, 5616 bytes, needs no padding in a QImage.
            EXPECT_EQ(std::memcmp(layer.image.constBits(), direct.items[i].pixel, 1404 * 1872 * 4), 0) << "layer " << i;
            const auto* first = reinterpret_cast<const unsigned char*>(direct.items[i].pixel);
            // Equal bytes do not prove that the image reads them in the right channel order, so
            // the first pixel is also compared as red, green, blue and alpha.
            EXPECT_EQ(layer.image.pixelColor(0, 0), QColor(first[0], first[1], first[2], first[3])) << i;
        }
        // The buffers are freed by the library's own function, and before dlclose, after which the
        // pointer to that function could no longer be called.
        release(direct);
        dlclose(library);
        EXPECT_EQ(pixelAt((*layers)[0].image, test::kP1), QColor(1, 1, 1, 255));
        EXPECT_EQ(pixelAt((*layers)[2].image, test::kP4), QColor(201, 201, 201, 255));

        EXPECT_FALSE(note_ffi::getLayerImageList(pics, 3).has_value()) << "the \"nolayer\" page";
    });
}

TEST_F(RealLibrary, BackgroundsThumbnailsAndCovers) {
    test::onFreshThread([&] {
        note_ffi::createInkWardenNote();
        const std::optional<NoteLibImage> style = note_ffi::getStyleBySystem(pics, 1, 1.0);
        ASSERT_TRUE(style.has_value());
        EXPECT_EQ(style->image.size(), QSize(1404, 1872));
        EXPECT_EQ(pixelAt(style->image, test::kP4), QColor(201, 201, 201, 255));
        EXPECT_FALSE(note_ffi::getStyleBySystem(pics, 9, 1.0).has_value());
        EXPECT_FALSE(note_ffi::getUserStyle(pics, 9).has_value());

        const QString thumbnail = qs(folder.file("thumbs/2.png"));
        // The test makes no thumbs folder, so the call has to create it. Width 240 and height 320
        // are asked for, and page 2 is the one reported with orientation 1090.
        EXPECT_TRUE(note_ffi::generateNoteThumnailForPC(pics, 2, thumbnail, 240, 320));
        QImageReader png(thumbnail);
        EXPECT_EQ(png.format(), "png");
        EXPECT_EQ(png.size(), QSize(320, 240)) << "the landscape page turns the picture";

        const QString covers = qs(folder.file("covers"));
        // The 320 is the cover's height; the width follows from the page's shape, 320 * 1404 /
        // 1872 = 240.
        const GetCoverResult cover = note_ffi::fetchFileCover(pics, 0, covers, 320);
        EXPECT_EQ(cover, (GetCoverResult{true, covers + QStringLiteral("/cover.jpg")}));
        EXPECT_EQ(QImageReader(cover.coverPath).size(), QSize(240, 320));
    });
}

TEST_F(RealLibrary, LayerDescriptionsAreDecodedWhenTheyAreBase64Text) {
    const std::string json = R"([{"layerId":0,"name":"Main"}])";
    const std::string path = folder.file("layers.note");
    // Page 1 holds real Base64 text. Page 2 holds a character outside the Base64 alphabet, so
    // decoding has to fail there.
    test::writeSimpleNote(path, "IW_FILE_VER_20260016", {{"FILE_TYPE", "NOTE"}},
                          {{{"LAYERINFO", QByteArray::fromStdString(json).toBase64().toStdString()}}, {{"LAYERINFO", "a#b"}}});
    test::onFreshThread([&] {
        note_ffi::createInkWardenNote();
        const test::LogTail log;
        EXPECT_EQ(note_ffi::fetchPageLayerinfo(qs(path), 1), qs(json));
        // When decoding fails the stored text itself comes back, with its # turned into a colon.
        EXPECT_EQ(note_ffi::fetchPageLayerinfo(qs(path), 2), QStringLiteral("a:b"));
        // The four letters are valid Base64 and decode to the bytes 9E 89 DE. 9E is a continuation
        // byte and cannot begin a UTF-8 character, so the stored text is returned as it is.
        EXPECT_EQ(note_ffi::fetchPageLayerinfo(pics, 1), QStringLiteral("none")) << "Base64, but not of UTF-8 text";
        // One line for page 2 of the layer note and one for the pictures note; the page that
        // decodes adds none.
        EXPECT_EQ(log.matching(QStringLiteral("Base64 decode error: ")).size(), 2);
        EXPECT_THROW(note_ffi::fetchPageLayerinfo(QString(), 1), NoteNullResultError);
    });
}

TEST_F(RealLibrary, MarkFiles) {
    const std::string listed = folder.file("listed.mark");
    test::NoteFileBuilder markFile;
    markFile.header("mark", "IW_FILE_VER_20260016");
    // The footer stores the values that moduleBlock returns, so the blocks have to be written
    // before it.
    const std::int32_t feature = markFile.moduleBlock({{"FILE_TYPE", "MARK"}});
    const std::int32_t page = markFile.moduleBlock({{"PAGEID", "m"}});
    markFile.tail("tail", markFile.footer({{"FILE_FEATURE", feature}, {"PAGE10", page}, {"PAGE2", page}, {"PAGE7", page}}));
    markFile.writeFile(listed);

    const std::string inked = folder.file("inked.note");
    test::EditingNotePlan plan;
    plan.pages.resize(1);
    plan.pages[0].strokes = {test::StrokeRecord(test::lineStroke({{100, 1600}, {600, 1600}}, 1)).bytes()};
    test::buildEditingNote(plan).file.writeFile(inked);
    const std::string mark = folder.file("a.mark");
    test::writeMarkNote(mark);

    test::onFreshThread([&] {
        // The footer names the pages as 10, 2, 7. The answer is in numeric order; sorting the
        // names as text would have put 10 first.
        EXPECT_THAT(note_ffi::fetchPagesOfMark(qs(listed)), ElementsAre(2, 7, 10));
        EXPECT_FALSE(note_ffi::checkMarkPageEmpty(qs(inked), 1)) << "the check reads strokes";
        EXPECT_TRUE(note_ffi::checkMarkPageEmpty(qs(mark), 2));
        // Runs before any context exists on this thread, so drawing a mark page does not need one.
        EXPECT_TRUE(note_ffi::loadMarkPageWithColorPngForPC(qs(mark), 1, 1, 1404, 1872, qs(folder.file("mark1.png"))));

        note_ffi::createInkWardenNote();
        const std::int64_t noteContext = NoteFFIBindings::current().context();
        note_ffi::createInkWardenMark();
        EXPECT_NE(NoteFFIBindings::current().context(), noteContext) << "the mark context replaces the note's";

        testing::internal::CaptureStdout();
        note_ffi::changeDrawVersion();
        // Captured output goes to a file and may sit in the C buffer; without the flush, text
        // could be missed here and appear later.
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the library writes nothing on standard output";
        note_ffi::changeRecognStatus(true);
        note_ffi::stopFileUpdate();
        EXPECT_EQ(note_ffi::fetchFileRecognType(qs(mark)), 0);
    });
}

TEST_F(RealLibrary, TheFileIdArrivesThroughAPortClosedAfterIt) {
    const std::string nav = folder.file("nav.note");
    test::writeNavNote(nav, {});
    test::onFreshThread([&] {
        ASSERT_EQ(note_ffi::initHostApiDL(), 0);
        const test::LogTail log;
        // A port is opened just to learn its number and closed at once. Numbers are taken to run
        // in sequence, so the reply port opened by the next call is expected to have the number
        // after it.
        const std::int64_t portBefore = ReceivePort().id();
        EXPECT_EQ(test::runTask(note_ffi::fetchFileId(qs(nav))), QStringLiteral("F20261221120000000000abcdefABCDEF"));
        // The expected text has to match the log line letter for letter, including its spelling.
        EXPECT_EQ(log.matching(QStringLiteral("fetchFileId ReveivePort, message=F20261221120000000000abcdefABCDEF, type=String")).size(), 1);
        EXPECT_FALSE(ReceivePort::post(portBefore + 1, QVariant(true))) << "the reply port is closed";
        EXPECT_EQ(note_ffi::fetchFileRecognType(qs(nav)), 1);
    });
}

// As the note viewer's worker threads do: each opens the library for itself, at the same time.
TEST_F(RealLibrary, ThreadsAskAtTheSameTime) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The lambda uses the fixture by reference, which holds because the threads are joined
        // before the test ends. No context is created, so these calls have to work without one.
        threads.emplace_back([&] {
            for (int round = 0; round < 3; ++round) {
                EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(pics), 4);
                EXPECT_EQ(note_ffi::updageCheck(pics), 0);
                EXPECT_TRUE(note_ffi::verifyFileUseful(pics));
                EXPECT_EQ(note_ffi::fetchPagesOrientation(pics, {2}), (QList<PageOrienInfo>{{2, 1090}}));
                const auto layers = note_ffi::getLayerImageList(pics, 1);
                EXPECT_TRUE(layers && layers->size() == 3);
            }
        });
    }
    // Destroying a std::thread that is still joinable would end the process.
    for (std::thread& thread : threads) thread.join();
}

// The host table is handed over once per process, so a process that never did runs the check.
TEST_F(RealLibrary, AFileIdBeforeTheHostTableIsRefused) {
    // In this style the child starts the test program afresh and runs just this test, so a host
    // table set by an earlier test in the parent is not inherited. SetUp runs again there and
    // writes the child's own note.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int code = 1;
            try {
                // If nothing is thrown, code stays 1 and the child's exit status fails the
                // expectation.
                test::runTask(note_ffi::fetchFileId(pics));
            } catch (const NoteHostApiUnsetError&) {
                code = 0;
            }
            std::_Exit(code);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace iw
