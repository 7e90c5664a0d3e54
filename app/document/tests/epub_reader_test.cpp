// The EPUB reader's controller over the real library and books of our builder: counting on its
// worker, opening, turning, sizes, links, the mark layer, closing while counting and late renders.

#include "paged_reader_fixture.h"

#include "document/doc/data/chapter_pages.h"
#include "document/doc/epub/epub_page_counter.h"

#include "note_fixture/picture_notes.h"

#include "lib_base/guarded_context.h"

#include <QSignalSpy>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <atomic>
#include <future>

namespace iw::document::test {
namespace {

using epub::CountedBook;
using epub::EPubLogic;
using epub::EpubPageCounter;

// A book of given chapter sizes that waits for its gate before each chapter.
class GatedBook final : public CountedBook {
public:
    // The test and the books made by the factory share this state, and it lives as long as either
    // side holds it. The worker writes asked and closed while the test's thread reads them, hence
    // the atomics. The pages and the gate are plain members, so they must be set before a counter
    // starts.
    struct Shared {
        std::vector<int> pages;
        std::shared_future<void> gate;
        std::atomic<int> asked{0};
        std::atomic<bool> closed{false};
    };
    explicit GatedBook(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    void open(const QString&) override {}
    int getPageByChapter(int chapter) override {
        // A default shared_future is not valid, so a book without a gate never waits. Once the
        // gate has opened it stays open, and the later chapters pass straight through.
        if (shared_->gate.valid()) shared_->gate.wait();
        ++shared_->asked;
        // A chapter outside the list throws here instead of yielding a made-up size.
        return shared_->pages.at(chapter);
    }
    void close() override { shared_->closed = true; }

private:
    std::shared_ptr<Shared> shared_;
};

// The lambda keeps its own reference to the state, so every book it makes reports to the same
// Shared, even after the test's own pointer has gone.
epub::CountedBookFactory gated(std::shared_ptr<GatedBook::Shared> shared) {
    return [shared] { return std::make_unique<GatedBook>(shared); };
}

TEST_F(PagedReaderTest, TheCounterSendsRunningTotalsThenCloseAskingEachChapterOnce) {
    auto shared = std::make_shared<GatedBook::Shared>();
    shared->pages = {10, 0, 5};
    EpubPageCounter counter(QStringLiteral("book.epub"), 3, gated(shared));
    QVariantList messages;
    QObject::connect(&counter, &EpubPageCounter::message, [&](const QVariant& value) { messages << value; });
    ASSERT_TRUE(iw::test::waitUntil([&] { return messages.size() == 4; }));
    // The totals are 10, 10 + 0 and 10 + 0 + 5. The chapter without pages still sends its
    // unchanged total, so there is one message for each chapter before the closing word.
    EXPECT_EQ(messages, (QVariantList{10, 10, 15, QStringLiteral("close")}));
    EXPECT_EQ(shared->asked, 3);
    EXPECT_TRUE(shared->closed);

    // Absolute pages over the same chapters.
    std::map<int, int> cache;
    // This count belongs to the second half of the test and is separate from shared->asked,
    // because pagesOf reads the sizes directly and not through a book.
    int asked = 0;
    const auto pagesOf = [&](int chapter) {
        ++asked;
        return shared->pages.at(chapter);
    };
    // Chapter 2, page 3 is 10 + 0 + 3 = 13, and chapter 1 begins at 10. Chapter 3 lies past the
    // three chapters and gives -1. Chapter 0 has nothing before it, so its page number comes back
    // as it is.
    const struct {
        int chapter, page, expected;
    } rows[] = {{2, 3, 13}, {1, 0, 10}, {3, 0, -1}, {0, 4, 4}};
    for (const auto& row : rows)
        EXPECT_EQ(pageNumberFromLocation(row.chapter, row.page, 3, cache, pagesOf), row.expected) << row.chapter;
    // The cache is kept across the rows, so rows that need the same chapters must take the sizes
    // from it. A fresh cache per row would push the count above three.
    EXPECT_EQ(asked, 3) << "each chapter asked once";
}

TEST_F(PagedReaderTest, ABookOfNoChaptersStartsNoCounter) {
    iw::test::EpubBuilder().write(folder_.file("empty.epub"));
    const QString path = file("empty.epub");
    // The counter is shared with the factory, so it stays valid wherever and whenever the factory
    // is called.
    auto made = std::make_shared<std::atomic<int>>(0);
    EPubLogic& reader = openEpub(path, 0, [made] {
        ++*made;
        return epub::engineBook();
    });
    ASSERT_TRUE(reader.isLoaded());
    EXPECT_EQ(reader.chapterCount(), 0);
    EXPECT_FALSE(reader.isCounterRunning());
    EXPECT_FALSE(reader.isCounting());
    // Pending work gets its chance to run first, otherwise a worker that started late would go
    // unnoticed in the next check.
    settle();
    EXPECT_EQ(made->load(), 0) << "no worker read the book";
    EXPECT_EQ(reader.pageCount(), 0) << "the engine's page count of the book";
}

TEST_F(PagedReaderTest, WhileCountingTheBarGrowsAndNothingTurnsThenTheBookOpensAtItsPage) {
    const QString path = writeBook("three.epub", 3);
    // The chapters' real sizes, counted on this thread.
    EPUBProvider& provider = EPUBProvider::instance();
    // The expected sizes come from the engine itself, so the test does not depend on how many
    // pages the layout gives a chapter.
    ASSERT_TRUE(provider.loadDocument(path));
    const int total = iw::test::runTask(provider.getPageCount());
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) pages.push_back(provider.getPageByChapter(i));

    std::promise<void> release;
    auto shared = std::make_shared<GatedBook::Shared>();
    shared->pages = pages;
    // The worker blocks on this gate before chapter 0, which holds the reader in its counting
    // state until release is set.
    shared->gate = release.get_future().share();
    EPubLogic& reader = openEpub(path, 1, gated(shared));
    EXPECT_TRUE(reader.isCounting());
    // The gated book has not answered yet, so this number cannot have come from the worker.
    EXPECT_EQ(reader.pageCount(), pages[0]) << "chapter 0 at once";
    QList<int> totals;
    // The connection is made after opening, so the list starts with the first change that follows
    // the count of chapter 0.
    QObject::connect(&reader, &PagedReaderLogic::pageCountChanged, [&] { totals << reader.pageCount(); });
    reader.nextPage();
    reader.prevPage();
    // The wait is longer than the 200 ms after which a turn renders, so a turn that was merely
    // delayed would show up in the two checks below.
    advance(300);
    EXPECT_EQ(reader.currentPage(), 0);
    EXPECT_EQ(reader.loadedPage(), -1);

    release.set_value();
    ASSERT_TRUE(shown(reader));
    EXPECT_FALSE(reader.isCounting());
    EXPECT_EQ(reader.pageCount(), total);
    QList<int> sums;
    for (int i = 0, sum = 0; i < 3; ++i) {
        sum += pages[i];
        // The expected list holds changes, not messages: a total equal to the one before adds
        // nothing. Sizes 4, 0 and 3 give the totals 4, 4 and 7. The first is already shown and the
        // second repeats it, so the list is just 7.
        if (sums.isEmpty() ? sum != pages[0] : sum != sums.last()) sums << sum;
    }
    EXPECT_EQ(totals, sums);
    // The page asked for at opening had to wait until the count was complete, and it was not lost
    // to the turns tried in between.
    EXPECT_EQ(reader.currentPage(), 1) << "lastPageCache";
}

TEST_F(PagedReaderTest, OpensAtTheClampedPageAndMeasuresTheFirstPage) {
    const QString path = writeBook("two.epub", 2);
    // Page 99 is past the end and becomes the last page, and -1 becomes page 0.
    const struct {
        int lastPage;
        bool last;
    } rows[] = {{99, true}, {-1, false}};
    for (const auto& row : rows) {
        EPubLogic& reader = openEpub(path, row.lastPage);
        ASSERT_TRUE(shown(reader)) << row.lastPage;
        EXPECT_EQ(reader.currentPage(), row.last ? reader.pageCount() - 1 : 0) << row.lastPage;
        closeEpub();
    }

    EPubLogic& reader = openEpub(path, 0);
    ASSERT_TRUE(shown(reader));
    // The picture has three pixels per page unit: 1404 / 3 = 468 and 1872 / 3 = 624. Height over
    // width is 4 / 3 in both measures.
    EXPECT_EQ(reader.pageImage().size(), QSize(1404, 1872));
    EXPECT_EQ(reader.originalSize(), QSizeF(468, 624));
    EXPECT_DOUBLE_EQ(reader.aspectRatio(), 4.0 / 3.0);
    // The usable height is the window's less 56. For 1000 x 800 that is 744, and three quarters of
    // it gives the width 558. For 1600 x 2000 it is 1944, and the box stops at the picture's own
    // 1404 x 1872. The thumbnail's width stops at 240 in the same way, but its height still
    // follows 1944 and comes to about 332.
    const struct {
        QSizeF window, box, thumbs;
    } sizes[] = {{{1000, 800}, {558, 744}, {1000 * 240 / 1404.0, 744 * 320 / 1872.0}},
                 {{1600, 2000}, {1404, 1872}, {240, 1944 * 320 / 1872.0}}};
    for (const auto& size : sizes) {
        reader.wrapSize(size.window);
        EXPECT_DOUBLE_EQ(reader.displayWidth(), size.box.width()) << size.window.width();
        EXPECT_DOUBLE_EQ(reader.displayHeight(), size.box.height()) << size.window.width();
        EXPECT_NEAR(reader.thumbWidth(), size.thumbs.width(), 1e-9);
        EXPECT_NEAR(reader.thumbHeight(), size.thumbs.height(), 1e-9);
    }
}

TEST_F(PagedReaderTest, QuickTurnsMoveTheNumberAndRenderOnceAfterTheLast) {
    const QString path = writeBook("eight.epub", 8);
    int renders = 0;
    // The callback adds one for each page picture asked of the engine and ignores the other calls.
    EPUBProvider::observeCalls([&](std::string_view call) { renders += call == "getPagePixmap"; });
    EPubLogic& reader = openEpub(path);
    ASSERT_TRUE(shown(reader));
    // With eight pages the five turns below cannot run into the end of the book.
    ASSERT_GE(reader.pageCount(), 8);
    // Opening the book rendered its first page, which must not count towards the turns.
    renders = 0;
    for (int i = 0; i < 5; ++i) {
        reader.nextPage();
        advance(30);
    }
    EXPECT_EQ(reader.currentPage(), 5);
    // The loop has already let 30 ms pass since the last press, so this makes 199 ms and the
    // single millisecond further down completes the 200.
    advance(169);
    settle();
    EXPECT_EQ(renders, 0) << "within 200 ms of the last press";
    advance(1);
    ASSERT_TRUE(shown(reader));
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(reader.loadedPage(), 5);
    // The observer refers to the local renders, so it is taken out before that variable ends.
    EPUBProvider::observeCalls({});
}

TEST_F(PagedReaderTest, ATapOnALinkGoesToItsChapter) {
    const QString path = writeBook("linked.epub", 3);
    EPubLogic& reader = openEpub(path);
    ASSERT_TRUE(shown(reader));
    reader.wrapSize({1000, 800});
    const QList<JumpLink> links = reader.jumpLinksByPage().at(0);
    ASSERT_EQ(links.size(), 1);
    const JumpLink& link = links.first();
    EXPECT_GT(link.toPage, 1);
    // Link corners are in page units while a tap is in display units. The middle of the link is
    // turned into a share of the page and then stretched to the shown box, for example x / 468 *
    // 558.
    const QPointF centre((link.x0 + link.x1) / 2 / reader.originalSize().width() * reader.displayWidth(),
                         (link.y0 + link.y1) / 2 / reader.originalSize().height() * reader.displayHeight());
    iw::test::runTask(reader.handleTapUp(QPointF(1, 1)));
    EXPECT_EQ(reader.currentPage(), 0) << "a tap beside the link";
    iw::test::runTask(reader.handleTapUp(centre));
    ASSERT_TRUE(shown(reader));
    // Chapter 2's first page: the pages of chapters 0 and 1.
    EPUBProvider& provider = EPUBProvider::instance();
    EXPECT_EQ(reader.currentPage(), provider.getPageByChapter(0) + provider.getPageByChapter(1));
    // toPage counts from 1 and currentPage from 0.
    EXPECT_EQ(reader.currentPage(), link.toPage - 1);
}

TEST_F(PagedReaderTest, TheMarkInksPageZeroOnlyWhereTheMarkHasInk) {
    const QString marked = writeBook("marked.epub", 2);
    iw::test::writeMarkNote(marked.toStdString() + ".mark");
    EPubLogic& reader = openEpub(marked);
    ASSERT_TRUE(shown(reader));
    // The mark picture is awaited separately, because a shown page does not mean that its mark has
    // arrived.
    ASSERT_TRUE(iw::test::waitUntil([&] { return !reader.markImage().isNull(); }));
    const QImage mark = reader.markImage();
    EXPECT_EQ(mark.size(), QSize(1404, 1872));
    const auto block = iw::test::kMarkInkBlock;
    // The mark is a transparent layer, so ink shows in the alpha value: above zero inside the
    // block and zero outside it.
    EXPECT_GT(qAlpha(mark.pixel(block.x0 + 10, block.y0 + 10)), 0);
    EXPECT_EQ(qAlpha(mark.pixel(block.x1 + 50, block.y1 + 50)), 0);

    reader.nextPage();
    advance(200);
    ASSERT_TRUE(shown(reader));
    // An absence is checked next, so a mark picture still on its way must be given time to land.
    settle();
    EXPECT_TRUE(reader.markImage().isNull()) << "mark page 2 is empty";
    closeEpub();

    EPubLogic& plain = openEpub(writeBook("plain.epub", 2));
    ASSERT_TRUE(shown(plain));
    settle();
    EXPECT_FALSE(plain.hasMark());
    EXPECT_TRUE(plain.markImage().isNull());
}

TEST_F(PagedReaderTest, ClosingWhileCountingLeavesTheWorkerToEndUnheard) {
    const QString path = writeBook("closing.epub", 3);
    std::promise<void> release;
    auto shared = std::make_shared<GatedBook::Shared>();
    shared->pages = {1, 1, 1};
    // The gate keeps the worker inside its first chapter, so the close below certainly happens in
    // the middle of the count.
    shared->gate = release.get_future().share();
    int closes = 0;
    EPUBProvider::observeCalls([&](std::string_view call) { closes += call == "clearMuPDF"; });
    EPubLogic& reader = openEpub(path, 0, gated(shared));
    ASSERT_TRUE(reader.isCounterRunning());
    // The spy starts after counting has begun and records just what comes after it, so an empty
    // spy means that the closed reader took in nothing more.
    QSignalSpy counted(&reader, &EPubLogic::isCountingChanged);
    reader.onClose();
    EXPECT_FALSE(reader.isCounterRunning());
    EXPECT_EQ(closes, 1) << "the document";
    release.set_value();
    // The worker outlives the reader's interest in it: it still walks its chapters once the gate
    // opens and closes its own book. Waiting for that makes sure its messages have had the chance
    // to be wrongly heard.
    ASSERT_TRUE(iw::test::waitUntil([&] { return shared->closed.load(); }));
    settle();
    EXPECT_TRUE(counted.isEmpty()) << "no \"close\" handled";
    EXPECT_EQ(reader.loadedPage(), -1);
    EPUBProvider::observeCalls({});
    epub.reset();
}

TEST_F(PagedReaderTest, ARenderThatEndsLateDoesNotReplaceTheNewerPage) {
    const QString path = writeBook("gated.epub", 3);
    EPubLogic& reader = openEpub(path);
    ASSERT_TRUE(shown(reader));
    // Page 1 waits for its gate; page 2 renders at once.
    QPromise<void> gate;
    gate.start();
    const QFuture<void> opened = gate.future();
    // The coroutine reaches opened through the lambda object, so the lambda has to stay alive
    // until page 1 has resumed. The colours tell the pages apart: red for page 1, blue for any
    // other.
    reader.setPageRenderer([opened](int page) -> QCoro::Task<QImage> {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(page == 1 ? Qt::red : Qt::blue);
        if (page == 1) co_await opened;
        co_return image;
    });
    reader.setCurrentPage(1);
    // This load stops at the gate and stays pending while page 2 is chosen and rendered to its
    // end.
    startDetached(reader.loadPage());
    reader.setCurrentPage(2);
    iw::test::runTask(reader.loadPage());
    EXPECT_EQ(reader.pageImage().pixel(0, 0), QColor(Qt::blue).rgb());
    // Page 1 resumes now and delivers its red picture after the newer page. The reader has to drop
    // it, and both the picture and the loaded page number are checked.
    gate.finish();
    settle();
    EXPECT_EQ(reader.pageImage().pixel(0, 0), QColor(Qt::blue).rgb()) << "page 2 stays";
    EXPECT_EQ(reader.loadedPage(), 2);
}

}  // namespace
}  // namespace iw::document::test
