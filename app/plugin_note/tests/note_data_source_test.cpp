#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/data/note_data_source.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/usecases/generate_thumbnails_usecase.h>

#include <native_library/thread_library.h>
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

namespace iw::note {
namespace {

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
    QString pics = QString::fromStdString(folder.file("pics.note"));
};

TEST_F(NoteDataSourceTest, AnswersOnTheRealLibraryAndRendersAThumbnail) {
    const auto source = LibraryNoteDataSource::create();
    test::runTask(source->started());
    EXPECT_TRUE(test::runTask(source->verifyFileUseful(pics)));
    EXPECT_EQ(test::runTask(source->updateCheckNote(pics)), 0);
    EXPECT_EQ(test::runTask(source->getPagesOrienInfo(pics, {1, 2, 9})),
              (QList<PageOrienEntity>{{1, 1000}, {2, 1090}}));

    const QString png = QString::fromStdString(folder.file("out.png"));
    GenerateThumbnailsUseCase useCase(std::make_shared<NoteRepositoryImpl>(source));
    EXPECT_TRUE(test::runTask(useCase.call({pics, 2, png, 257, 342})));
    EXPECT_EQ(QImageReader(png).size(), QSize(342, 257));
}

TEST_F(NoteDataSourceTest, HeldWorkerStartsFallBackToTheLibraryThread) {
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    auto starts = std::make_shared<std::atomic<int>>(0);
    const auto source = LibraryNoteDataSource::create({.beforeHandshake = [opened, starts] {
                                                           if (++*starts <= 3) opened.wait();
                                                       },
                                                       .endsBeforeHandshake = {}});
    test::runTask(source->started());
    // The three first starts are held before any restart is asked for, so no restart is.
    for (int i = 0; i < 10000 && *starts < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(*starts, 3);
    EXPECT_TRUE(test::runTask(source->verifyFileUseful(pics)));
    EXPECT_EQ(test::runTask(source->updateCheckNote(pics)), 0);
    EXPECT_EQ(test::runTask(source->getPagesOrienInfo(pics, {1, 2})), (QList<PageOrienEntity>{{1, 1000}, {2, 1090}}));
    gate->set_value();
}

TEST(PageSizeTest, LandscapeCodesSwapThePageSize) {
    Global::reset();
    EXPECT_EQ(pageSizeOf(1090), QSize(1872, 1404));
    EXPECT_EQ(pageSizeOf(1270), QSize(1872, 1404));
    EXPECT_EQ(pageSizeOf(1000), QSize(1404, 1872));
    Global::setPageSize(QSize(1920, 2560));
    EXPECT_EQ(pageSizeOf(1090), QSize(2560, 1920));
    Global::reset();
}

}  // namespace
}  // namespace iw::note
