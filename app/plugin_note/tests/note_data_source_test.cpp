/*
 * Runs the note data source on the real native library and checks which thread does the work: a
 * named worker, or the library thread while the workers' starts are held back. Hooks given to
 * create() block a start, replace the recognition or record the calls, which makes the thread and
 * order of the operations visible. The workers, the page size and the library folder are
 * process-wide, so the fixture resets them after each test. The remaining cases cover thumbnails,
 * cancelled recognition, file ids and the page size of landscape codes.
 */
#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/data/note_data_source.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/usecases/generate_thumbnails_usecase.h>

#include "thread_gates.h"

#include <native_library/thread_library.h>
#include <note_fixture/navigation_notes.h>
#include <note_fixture/picture_notes.h>
#include <note_fixture/temp_folder.h>
#include <test_support/run_task.h>

#include <QImageReader>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <future>
#include <memory>
#include <mutex>

namespace iw::note {
namespace {

using namespace test_threads;

// What the workers' seam saw: "<worker> <operation>" in call order.
struct CallRecorder {
    // Workers append from their own threads while the test reads, so both sides take this lock.
    std::mutex mutex;
    QStringList calls;
    // The hook keeps a pointer to this recorder. Declare the recorder before the source that uses
    // it, so that it is destroyed later.
    IsolateThread::Seams seams(std::function<void()> beforeHandshake = {}) {
        return {.beforeHandshake = std::move(beforeHandshake),
                .endsBeforeHandshake = {},
                .beforeCall = [this](const QString& worker, const QString& operation) {
                    const std::lock_guard lock(mutex);
                    calls.append(worker + ' ' + operation);
                }};
    }
    QStringList seen() {
        const std::lock_guard lock(mutex);
        // The copy is made while the lock is still held.
        return calls;
    }
};

class NoteDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        test::writePicturesNote(folder.file("pics.note"));
    }
    void TearDown() override {
        IsolateInstance::reset();
        Global::reset();
        setNativeLibraryFolder({});
    }

    test::TempFolder folder;
    // Needs the folder, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    QString pics = QString::fromStdString(folder.file("pics.note"));
};

TEST_F(NoteDataSourceTest, AnswersOnTheRealLibraryAndRendersAThumbnail) {
    const auto source = LibraryNoteDataSource::create();
    test::runTask(source->started());
    EXPECT_TRUE(test::runTask(source->verifyFileUseful(pics)));
    EXPECT_EQ(test::runTask(source->updateCheckNote(pics)), 0);
    // Three pages are asked for and two come back; page 9 gets no entry and does not fail the
    // call.
    EXPECT_EQ(test::runTask(source->getPagesOrienInfo(pics, {1, 2, 9})),
              (QList<PageOrienEntity>{{1, 1000}, {2, 1090}}));

    const QString png = QString::fromStdString(folder.file("out.png"));
    GenerateThumbnailsUseCase useCase(std::make_shared<NoteRepositoryImpl>(source));
    // The size asked for is 257 x 342. Page 2 has the landscape code 1090, so the picture comes
    // out turned, 342 wide and 257 high.
    EXPECT_TRUE(test::runTask(useCase.call({pics, 2, png, 257, 342})));
    EXPECT_EQ(QImageReader(png).size(), QSize(342, 257));
}

TEST_F(NoteDataSourceTest, HeldWorkerStartsFallBackToTheLibraryThread) {
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    // The counter and the future are captured by value, so a worker thread that is still starting
    // can use them whatever happens to the test's locals.
    auto starts = std::make_shared<std::atomic<int>>(0);
    const auto source = LibraryNoteDataSource::create({.workerSeams = {.beforeHandshake = [opened, starts] {
                                                                            // Starts one to three block here; a fourth, which
                                                                            // would be a restart, passes straight through.
                                                                            if (++*starts <= 3) opened.wait();
                                                                        },
                                                                        .endsBeforeHandshake = {},
                                                                        .beforeCall = {}}});
    test::runTask(source->started());
    // The three first starts are held before any restart is asked for, so no restart is.
    for (int i = 0; i < 10000 && *starts < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(*starts, 3);
    // No worker has finished its handshake at this point, so these answers can only come by the
    // fallback.
    EXPECT_TRUE(test::runTask(source->verifyFileUseful(pics)));
    EXPECT_EQ(test::runTask(source->updateCheckNote(pics)), 0);
    EXPECT_EQ(test::runTask(source->getPagesOrienInfo(pics, {1, 2})), (QList<PageOrienEntity>{{1, 1000}, {2, 1090}}));
    // Lets the held starts go on before the source is destroyed and the workers are reset.
    gate->set_value();
}

TEST_F(NoteDataSourceTest, TheChecksAndTheOrientationScanRunOnNoteThread) {
    CallRecorder recorder;
    QStringList sentToLibrary;
    const auto source = LibraryNoteDataSource::create(
        {.workerSeams = recorder.seams(),
         .recognition = {},
         .beforeLibraryCall = [&sentToLibrary](const QString& operation) { sentToLibrary.append(operation); }});
    test::runTask(source->started());
    test::runTask(source->noteThread.init());  // its handshake done, so no call falls back
    EXPECT_TRUE(test::runTask(source->verifyFileUseful(pics)));
    EXPECT_EQ(test::runTask(source->updateCheckNote(pics)), 0);
    EXPECT_EQ(test::runTask(source->getPagesOrienInfo(pics, {2})), (QList<PageOrienEntity>{{2, 1090}}));
    // The operation names are compared letter by letter, so "updageCheck" has to keep this
    // spelling as long as the worker uses it.
    EXPECT_EQ(recorder.seen(), (QStringList{"noteThread verifyFileUseful", "noteThread updageCheck",
                                            "noteThread fetchPagesOrientation"}));
    // The library thread received only the two setup calls. An operation that had fallen back
    // would appear here as a third.
    EXPECT_EQ(sentToLibrary, (QStringList{"initHostApiDL", "createInkWardenNote"}));
}

TEST_F(NoteDataSourceTest, RecognitionRunsOnExportThreadAndAnswersNothingOnFailureOrCancel) {
    CallRecorder recorder;
    auto gate = std::make_shared<Gate>();
    // This replacement reports that it has begun and then blocks, which lets the test cancel a
    // call that is really running. Its text arrives after the cancel and must not become the
    // answer.
    NoteOperation held{QStringLiteral("recognizeNoteTrails"), 7, [gate](const QVariantList&) {
                           gate->entered = true;
                           gate->opened.wait();
                           return QVariant(QStringLiteral("late text"));
                       }};
    const auto failing = LibraryNoteDataSource::create({.workerSeams = recorder.seams()});
    const auto holding = LibraryNoteDataSource::create({.workerSeams = {}, .recognition = held});
    test::runTask(failing->exportThread.init());
    test::runTask(holding->exportThread.init());

    EXPECT_EQ(test::runTask(failing->recognizeNoteTrails(pics, 1, "conf", "temp", "en_US")), "");
    EXPECT_TRUE(recorder.seen().contains("exportThread recognizeNoteTrails"));

    auto running = holding->recognizeNoteTrails(pics, 1, "conf", "temp", "en_US");
    // Without this wait the cancel could come before the operation has begun, which is a different
    // case.
    ASSERT_TRUE(waitFor(gate->entered));
    holding->cancelRecognizeNoteTrails();
    // The answer is taken while the operation is still blocked, which shows that a cancel does not
    // wait for the operation to end.
    EXPECT_EQ(test::runTask(std::move(running)), "");
    gate->open();
    // The starts of both sources are awaited before the sources are destroyed.
    test::runTask(failing->started());
    test::runTask(holding->started());
}

TEST_F(NoteDataSourceTest, FileIdsFallBackToTheFileNameAndThenToAnUnderscore) {
    const auto source = LibraryNoteDataSource::create();
    test::runTask(source->started());
    const std::string nav = folder.file("nav.note");
    test::writeNavNote(nav, {});
    EXPECT_EQ(test::runTask(source->fetchNoteFileId(QString::fromStdString(nav))),
              QString::fromStdString(test::NavNote{}.fileId));
    // The id "none" counts as missing, so the file name decides. "My_Note.note" gives the part
    // before the dot, and ".note" has nothing before it. In "x.d/noext" the only dot belongs to
    // the folder, so that name gives an underscore too.
    for (const auto& [name, expected] : std::vector<std::pair<std::string, QString>>{
             {"My_Note.note", "My_Note"}, {".note", "_"}, {"x.d/noext", "_"}}) {
        const std::filesystem::path path = folder.file(name);
        std::filesystem::create_directories(path.parent_path());
        test::writeSimpleNote(path, "IW_FILE_VER_20260016", {{"FILE_ID", "none"}}, {{}});
        EXPECT_EQ(test::runTask(source->fetchNoteFileId(QString::fromStdString(path.string()))), expected) << name;
    }
}

TEST(PageSizeTest, LandscapeCodesSwapThePageSize) {
    // This test has no fixture, so it clears the shared page size itself, before and after.
    Global::reset();
    EXPECT_EQ(pageSizeOf(1090), QSize(1872, 1404));
    EXPECT_EQ(pageSizeOf(1270), QSize(1872, 1404));
    EXPECT_EQ(pageSizeOf(1000), QSize(1404, 1872));
    // Codes swap whatever size is set: 1920 x 2560 becomes 2560 x 1920 for 1090.
    Global::setPageSize(QSize(1920, 2560));
    EXPECT_EQ(pageSizeOf(1090), QSize(2560, 1920));
    Global::reset();
}

}  // namespace
}  // namespace iw::note
