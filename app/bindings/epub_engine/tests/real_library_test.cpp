// The binding over the built library, on QThreads as the EPUB reader and its page counter use
// it: each thread with its own handle and instance.

#include "epub_engine_binding/epub_engine.h"
#include "epub_engine_binding/epub_engine_bindings.h"
#include "epub_fixture/epub_builder.h"
#include "note_fixture/temp_folder.h"
#include "test_support/binding_test_support.h"
#include "test_support/log_tail.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace epub_engine::test {
namespace {

using iw::EpubEngineBindings;
using iw::test::errorOf;
using iw::test::LibraryFolderTest;
using iw::test::onFreshThread;

class RealLibraryTest : public LibraryFolderTest {
protected:
    RealLibraryTest() : LibraryFolderTest(QString::fromUtf8(EPUB_ENGINE_LIBRARY_FOLDER)) {}
    void SetUp() override {
        LibraryFolderTest::SetUp();
        iw::test::EpubBuilder book("Binding book");
        book.chapter("One").paragraph("The quick brown fox.").linkTo(2, "To the third");
        book.chapter("Two").paragraph("Pack my box.");
        book.chapter("Three").paragraph("Daft zebras.");
        book.write(path_);
    }

    iw::test::TempFolder folder_;
    std::string path_ = folder_.file("reader.epub");
    QString qpath_ = QString::fromStdString(path_);
};

// The pages of the book as the page counter counts them: chapter by chapter.
int countPages(EpubInst* ctx) {
    int pages = 0;
    for (int chapter = 0, chapters = epub_engine::getChapterCount(ctx); chapter < chapters; ++chapter)
        pages += epub_engine::getPageByChapter(ctx, chapter);
    return pages;
}

TEST_F(RealLibraryTest, ThePageImageIsTheInstancesPixelsWhileACounterCountsOnItsOwnThread) {
    iw::test::LogTail log;
    std::atomic<int> counted{-1};
    std::unique_ptr<QThread> counter(QThread::create([&] {
        EpubInst* ctx = epub_engine::newEpubInst();
        ASSERT_EQ(epub_engine::loadDocument(ctx, qpath_), 0);
        counted = countPages(ctx);
        epub_engine::freeEpubInst(ctx);
    }));
    int shown = -2;
    onFreshThread([&] {
        EpubInst* ctx = epub_engine::newEpubInst();
        ASSERT_EQ(epub_engine::loadDocument(ctx, qpath_), 0);
        counter->start();
        const QImage image = iw::test::runTask(epub_engine::getPagePixmap(ctx, 0));
        ASSERT_EQ(image.size(), QSize(1404, 1872));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        // The instance's kept render is what the image was made from.
        const unsigned char* samples = ctx->pixmap->samples;
        bool equal = true;
        for (int y = 0; y < image.height() && equal; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const unsigned char* rgb = samples + (static_cast<size_t>(y) * image.width() + x) * 3;
                if (image.pixel(x, y) != qRgba(rgb[0], rgb[1], rgb[2], 255))
                    equal = false;
            }
        }
        EXPECT_TRUE(equal);
        const OriginalSize size = epub_engine::getOriginalWH(ctx);
        EXPECT_EQ(size.width, 468);
        EXPECT_EQ(size.height, 624);
        const QImage boxed = iw::test::runTask(epub_engine::getPagePixmapSized(ctx, 0, QSize(558, 744)));
        EXPECT_EQ(boxed.size(), QSize(558, 744)) << "the size a reader shows the page at";
        shown = epub_engine::getPageCount(ctx);
        counter->wait();
        epub_engine::freeEpubInst(ctx);
    });
    EXPECT_EQ(counted.load(), shown);
    EXPECT_GE(shown, 3);
    EXPECT_EQ(log.matching(QStringLiteral("getPagePixmap() called with: ctx = [")).size(), 1);
}

TEST_F(RealLibraryTest, WalksTheTableOfContentsAndFollowsALink) {
    iw::test::LogTail log;
    onFreshThread([&] {
        EpubInst* ctx = epub_engine::newEpubInst();
        ASSERT_EQ(epub_engine::loadDocument(ctx, qpath_), 0);
        fz_outline* outline = epub_engine::getOutLine2(ctx);
        std::vector<int> chapters;
        for (OutlineView entry(outline); !entry.isNull(); entry = entry.next())
            chapters.push_back(epub_engine::resolveLink(ctx, entry.record()).chapter());
        EXPECT_EQ(chapters, (std::vector<int>{0, 1, 2}));
        epub_engine::releaseOutline(ctx, outline);

        fz_page* page = epub_engine::getPage(ctx, 0);
        fz_link* links = epub_engine::getLinks(ctx, page);
        int walked = 0;
        for (LinkView link(links); !link.isNull(); link = link.next()) {
            const LocationView to = epub_engine::getLinkDest(ctx, link.uri());
            EXPECT_EQ(to.chapter(), 2);
            EXPECT_EQ(to.page(), 0);
            ++walked;
        }
        EXPECT_EQ(walked, 1);
        epub_engine::releaseLinks(ctx, links);
        epub_engine::releasePage(ctx, page);
        epub_engine::clearMuPDF(ctx);
        epub_engine::freeEpubInst(ctx);
    });
    EXPECT_EQ(log.matching(QStringLiteral(" getLocation()")).size(), 3);
    EXPECT_EQ(log.matching(QStringLiteral(" getLinkDest()")).size(), 1);
}

// A copy of the library in a folder of its own: gone, the first call on a new thread fails
// naming the path; back, the next call there succeeds. (The file name is one no thread has
// opened: the loader hands back a library it already mapped even after its file is gone.)
TEST_F(RealLibraryTest, AMissingLibraryFailsNamingItsPathUntilItIsBack) {
    QTemporaryDir copyFolder;
    iw::setNativeLibraryFolder(copyFolder.path());
    const QString copy = copyFolder.filePath(QString::fromLatin1(EpubEngineBindings::kLibraryName));
    const QString built = QDir(QString::fromUtf8(EPUB_ENGINE_LIBRARY_FOLDER)).filePath(EpubEngineBindings::kLibraryName);
    onFreshThread([&] {
        const std::string error = errorOf<iw::NativeLibraryError>([] { epub_engine::newEpubInst(); });
        EXPECT_THAT(error, testing::HasSubstr(copy.toStdString()));
        ASSERT_TRUE(QFile::copy(built, copy));
        EpubInst* ctx = epub_engine::newEpubInst();
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(epub_engine::loadDocument(ctx, qpath_), 0);
        EXPECT_EQ(epub_engine::getChapterCount(ctx), 3);
        epub_engine::freeEpubInst(ctx);
    });
}

}  // namespace
}  // namespace epub_engine::test
