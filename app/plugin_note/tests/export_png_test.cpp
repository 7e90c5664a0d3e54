// The PNG export: file names that never overwrite, the size of each orientation, cancelling
// between pages, a page that cannot be rendered, and the share use case's one answer.

#include "fake_note_data_source.h"

#include <plugin_note/common/global.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/usecases/export_note_png_usecase.h>
#include <plugin_note/domain/usecases/share_note_file_usecase.h>

#include <test_support/run_task.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace iw::note {
namespace {

// Pages 2 and 4 are landscape; a render writes a few bytes and records the size asked for.
class PngSource : public fakes::FakeNoteDataSource {
public:
    // Even pages get a non-zero orientation of 1090 and odd pages 0. The missing page is left out
    // of the answer instead of failing the call, so the caller gets a shorter list than it asked
    // for.
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString, QList<int> pages) override {
        QList<PageOrienEntity> found;
        for (const int page : pages)
            if (page != missingPage) found.push_back({page, page % 2 == 0 ? 1090 : 0});
        co_return found;
    }
    QCoro::Task<bool> generateThumbnails(QString, int page, QString png, int width, int height) override {
        // The size is recorded and the hook run before the failure check and before the file
        // exists. A failing page therefore counts as a render too, and a cancel from the hook
        // arrives while its own page can still be written.
        rendered.push_back({page, QSize(width, height)});
        if (afterRender) afterRender(static_cast<int>(rendered.size()));
        if (page == failingPage) co_return false;
        QFile file(png);
        co_return file.open(QIODevice::WriteOnly) && file.write("png") == 3;
    }
    // Pages in these tests count from 1, so -1 matches none and both switches start off.
    int missingPage = -1;
    int failingPage = -1;
    std::function<void(int renders)> afterRender;
    std::vector<std::pair<int, QSize>> rendered;
};

class ExportPngTest : public ::testing::Test {
public:
    void TearDown() override { Global::reset(); }
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    ExportNotePNGParams params(QList<int> pages, int scale = 1) const {
        return {.notePath = QStringLiteral("/notes/diary.note"), .pageList = std::move(pages), .scale = scale, .pngDir = out};
    }

    // Declaration order matters here: the use case's initialiser reads source, and out is built
    // from folder, so neither pair can be swapped.
    std::shared_ptr<PngSource> source = std::make_shared<PngSource>();
    ExportNotePNGUseCase useCase{std::make_shared<NoteRepositoryImpl>(source)};
    QTemporaryDir folder;
    // The fixture names this subfolder but does not create it, so finding it on disk shows that an
    // export made it.
    QString out = folder.filePath(QStringLiteral("png"));
};

TEST_F(ExportPngTest, SizesNamesAndProgress) {
    ExportNotePNGParams portrait = params({1}, 4);
    EXPECT_TRUE(test::runTask(useCase.call(portrait)));
    ExportNotePNGParams landscape = params({2}, 2);
    EXPECT_TRUE(test::runTask(useCase.call(landscape)));
    ASSERT_EQ(source->rendered.size(), 2u);
    // Portrait is 1404 x 1872 times the scale: 4 gives 5616 x 7488. Landscape swaps the sides, so
    // scale 2 gives 2 x 1872 = 3744 by 2 x 1404 = 2808.
    EXPECT_EQ(source->rendered[0].second, QSize(5616, 7488));
    EXPECT_EQ(source->rendered[1].second, QSize(3744, 2808));
    EXPECT_DOUBLE_EQ(landscape.progress->progress(), 1.0);

    // Page 3 twice over a non-empty diary_Page_3.png; an empty file is written over.
    QFile existing(out + QStringLiteral("/diary_Page_3.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("x");
    existing.close();
    // Opening for writing creates the file with no bytes, and the temporary closes it at the end
    // of the statement.
    QFile(out + QStringLiteral("/diary_Page_5.png")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(test::runTask(useCase.call(params({3, 5}))));
    // The first run found one byte in diary_Page_3.png and took (1). This run finds content in
    // both and takes (2).
    EXPECT_TRUE(test::runTask(useCase.call(params({3}))));
    EXPECT_EQ(filesIn(out), (QStringList{QStringLiteral("diary_Page_1.png"), QStringLiteral("diary_Page_2.png"),
                                         QStringLiteral("diary_Page_3(1).png"), QStringLiteral("diary_Page_3(2).png"),
                                         QStringLiteral("diary_Page_3.png"), QStringLiteral("diary_Page_5.png")}));
    // Three bytes are what the fake render writes, so page 5 was rendered into the existing empty
    // file and got no numbered name.
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/diary_Page_5.png")).size(), 3);
}

TEST_F(ExportPngTest, EmptyListsCancelsAndFailedPages) {
    EXPECT_TRUE(test::runTask(useCase.call(params({}))));
    EXPECT_FALSE(QFileInfo::exists(out)) << "no folder for no pages";
    EXPECT_FALSE(useCase.isRunning());

    ExportNotePNGParams nameless = params({1});
    // Without the .note ending the export answers false, and it does so before creating the
    // folder.
    nameless.notePath = QStringLiteral("/notes/diary");
    EXPECT_FALSE(test::runTask(useCase.call(nameless)));
    EXPECT_FALSE(QFileInfo::exists(out));

    // Cancelled after two of five pages: false, the two files stay.
    source->afterRender = [this](int renders) {
        // The count runs over the source's whole life, so 2 means the second page only because
        // nothing was rendered earlier in this test. Page 2 is still written after the cancel,
        // hence two files.
        if (renders == 2) useCase.cancel();
    };
    EXPECT_FALSE(test::runTask(useCase.call(params({1, 2, 3, 4, 5}))));
    EXPECT_EQ(filesIn(out).size(), 2);
    source->afterRender = nullptr;

    // A page without orientation is passed over; one that cannot be rendered makes the answer
    // false, and the others are written.
    QDir(out).removeRecursively();
    source->missingPage = 2;
    source->failingPage = 4;
    // This run gets past page 2 after an earlier cancel, so a cancel does not carry over into the
    // next call. Page 4's failure does not stop page 5 either.
    EXPECT_FALSE(test::runTask(useCase.call(params({1, 2, 3, 4, 5}))));
    EXPECT_EQ(filesIn(out), (QStringList{QStringLiteral("diary_Page_1.png"), QStringLiteral("diary_Page_3.png"),
                                         QStringLiteral("diary_Page_5.png")}));
    EXPECT_TRUE(useCase.isRunning()) << "only cancel clears it";

    ShareNoteFileUseCase share(std::make_shared<NoteRepositoryImpl>(source));
    const Result<bool> shared = test::runTask(share.call({}));
    // This has to be an assertion that ends the test, since the next line reads the failure, which
    // a value would not have.
    ASSERT_FALSE(shared.isValue());
    EXPECT_EQ(shared.failureRef().message(), QStringLiteral("no the export Type"));
}

}  // namespace
}  // namespace iw::note
