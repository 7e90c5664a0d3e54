// The EPUB and the CBZ and XPS reader screens offscreen: the routes' bindings, the page box in
// the window, keys, the wheel and taps, grabs saved to "screenshots/".

#include "paged_reader_fixture.h"

#include "document/doc/epub/epub_page.h"
#include "document/doc/other/other_page.h"
#include "document/doc/reader/reader_page_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace iw::document::test {
namespace {

// Drives the book and comic screens as real widgets and reads results back from their logic and
// from grabbed pixels. A test first runs the route's binding and then `show`, which builds the
// page, keeps it in `screen` and waits for its first picture; `key`, `wheel` and `shot` act on
// `screen` and so need `show` before them. After a page turn the tests move the time on and wait
// again, since the page number changes before its picture does.
class ReaderPagesTest : public PagedReaderTest {
protected:
    void TearDown() override {
        // The widget goes first, while the logic it works with is still registered; the base
        // fixture's teardown comes last.
        screen.reset();
        DependencyRegistry::instance().remove<epub::EPubLogic>();
        DependencyRegistry::instance().remove<other::OtherLogic>();
        settle();
        PagedReaderTest::TearDown();
    }
    template <class Page>
    Page& show(const QString& path, QSize size) {
        auto page = std::make_unique<Page>(path, 0);
        // Taken before the move: `screen` knows the page by its base type only, while callers need
        // the concrete one. The reference is good until `screen` is reset.
        Page& shownPage = *page;
        screen = std::move(page);
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(shown(shownPage.readerLogic()));
        QCoreApplication::processEvents();
        return shownPage;
    }
    void key(int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        // sendEvent delivers before it returns, so a test can check the page number on the very
        // next line.
        QApplication::sendEvent(screen.get(), &press);
    }
    void wheel(int angle) {
        const QPointF at(100, 100);
        QWheelEvent event(at, at, QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(screen.get(), &event);
    }
    QImage shot(const QString& name) {
        QDir().mkpath(QStringLiteral("screenshots"));
        const QImage image = screen->grab().toImage();
        EXPECT_TRUE(image.save(QStringLiteral("screenshots/%1.png").arg(name)));
        return image;
    }

    std::unique_ptr<PagedReaderPage> screen;
};

TEST_F(ReaderPagesTest, TheBookShowsInItsBoxAndTurnsByKeysWheelAndLinks) {
    const QString path = writeBook("screen.epub", 3);
    epub::EPubBinding().dependencies();
    auto& page = show<epub::EPubPage>(path, QSize(1000, 800));
    PagedReaderLogic& reader = page.readerLogic();
    EXPECT_EQ(page.title()->text(), QStringLiteral("screen.epub"));
    // A 3:4 box, 744 * 3 / 4 = 558, centred with 221 pixels on its left. Its top is 0 within its
    // parent but 48 in the grab below, hence the centre at 48 + 372.
    EXPECT_EQ(page.pageBox()->geometry(), QRect((1000 - 558) / 2, 0, 558, 744));
    EXPECT_EQ(page.pageBar()->text(), QStringLiteral("1/%1").arg(reader.pageCount()));
    EXPECT_FALSE(page.countingText()->isVisible());
    const QImage grab = shot(QStringLiteral("epub_reader_page0"));
    // The box's centre shows the page's own centre, white paper.
    EXPECT_EQ(QColor(grab.pixel(500, 48 + 372)), QColor(Qt::white));

    key(Qt::Key_Right);
    EXPECT_EQ(reader.currentPage(), 1) << "at once";
    advance(200);
    ASSERT_TRUE(shown(reader));
    EXPECT_EQ(reader.pageImage().size(), QSize(558, 744)) << "rendered at the box's size";
    wheel(120);  // away from the user
    advance(200);
    ASSERT_TRUE(shown(reader));
    EXPECT_EQ(reader.currentPage(), 0);
    wheel(-120);
    EXPECT_EQ(reader.currentPage(), 1);
    advance(200);
    ASSERT_TRUE(shown(reader));
    reader.setCurrentPage(0);
    iw::test::runTask(reader.loadPage());

    const JumpLink link = reader.jumpLinksByPage().at(0).first();
    // Scales the link's middle from page units to box pixels. With a page 1404 wide shown at 558,
    // a link from 100 to 300 has its middle at 200 and is clicked at x = 79.
    const QPoint centre(qRound((link.x0 + link.x1) / 2 / reader.originalSize().width() * reader.displayWidth()),
                        qRound((link.y0 + link.y1) / 2 / reader.originalSize().height() * reader.displayHeight()));
    QTest::mouseClick(page.pageBox(), Qt::LeftButton, {}, centre);
    // `toPage` counts from 1 and `currentPage` from 0, so a link to page 3 ends at 2.
    ASSERT_TRUE(iw::test::waitUntil([&] { return reader.currentPage() == link.toPage - 1; }));
    ASSERT_TRUE(shown(reader));
    QCoreApplication::processEvents();
    shot(QStringLiteral("epub_reader_chapter3"));

    screen->resize(1600, 2000);
    advance(200);
    EXPECT_TRUE(iw::test::waitUntil([&] { return reader.pageImage().size() == QSize(1404, 1872); }))
        << "the shown page drawn again for the larger box";
}

TEST_F(ReaderPagesTest, TheComicShowsEachPageInTheFirstPagesBox) {
    iw::test::CbzBuilder comic;
    comic.page(300, 400, 0xFF0000).page(500, 300, 0x0000FF);
    comic.write(folder_.file("screen.cbz"));
    other::OtherBinding().dependencies();
    auto& page = show<other::OtherPage>(file("screen.cbz"), QSize(1000, 800));
    // The box's geometry is relative to the area below the title bar, while the grab covers the
    // whole screen, so it is moved down before its centre is used as a pixel position.
    const QRect box = page.pageBox()->geometry().translated(0, page.kTitleBarHeight);
    EXPECT_EQ(box.size(), QSize(558, 744));
    EXPECT_EQ(QColor(shot(QStringLiteral("cbz_reader_red")).pixel(box.center())), QColor(Qt::red));
    EXPECT_EQ(page.pageBar()->text(), QStringLiteral("1/2"));
    key(Qt::Key_Right);
    advance(200);
    ASSERT_TRUE(shown(page.readerLogic()));
    QCoreApplication::processEvents();
    // The second page is 500 x 300, a wide one, yet the box keeps the 3:4 shape of the 300 x 400
    // first page; that is why `box` can be used again for the blue pixel.
    EXPECT_EQ(page.pageBox()->geometry().size(), QSize(558, 744));
    EXPECT_EQ(QColor(shot(QStringLiteral("cbz_reader_blue")).pixel(box.center())), QColor(Qt::blue));
}

}  // namespace
}  // namespace iw::document::test
