// The CBZ and XPS reader's controller over the PDF engine and documents of our builders: the
// page opened at, the box the first page shapes, turning at once, the mark checks and links.

#include "paged_reader_fixture.h"

#include "note_fixture/picture_notes.h"
#include "test_support/log_tail.h"

namespace iw::document::test {
namespace {

using other::OtherLogic;

// Halves are rounded down: an image of 225 by 300 is sampled at (112, 150). The pages are filled
// with one colour, so this pixel tells which page is shown.
QRgb centreOf(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); }

TEST_F(PagedReaderTest, AComicOpensAtItsLastPageAndKeepsTheFirstRenderedShape) {
    iw::test::CbzBuilder comic;
    // A picture pixel is 1/96 inch and a page unit 1/72, so 300 by 400 becomes 225 by 300, and 500
    // by 300 becomes 375 by 225.
    comic.page(300, 400, 0xFF0000).page(500, 300, 0x0000FF).page(300, 400, 0x00FF00);
    comic.write(folder_.file("comic.cbz"));
    // The remembered page 5 lies beyond the three pages, so the reader opens at the last one,
    // index 2.
    OtherLogic& reader = openOther(file("comic.cbz"), 5);
    ASSERT_TRUE(shown(reader));
    EXPECT_EQ(reader.currentPage(), 2);
    EXPECT_EQ(reader.pageImage().size(), QSize(225, 300)) << "zoom 1 at 96 dpi";
    EXPECT_EQ(qGreen(centreOf(reader.pageImage())), 255);
    EXPECT_EQ(reader.originalSize(), QSizeF(225, 300));
    reader.wrapSize({1000, 800});
    // Shaped by the upright page opened at. It is kept to show that the wide page, wrapped into
    // the same window, does not change it.
    const QSizeF box(reader.displayWidth(), reader.displayHeight());

    reader.prevPage();
    advance(200);
    ASSERT_TRUE(shown(reader));
    EXPECT_EQ(qBlue(centreOf(reader.pageImage())), 255);
    EXPECT_EQ(reader.pageImage().size(), QSize(375, 225));
    reader.wrapSize({1000, 800});
    EXPECT_EQ(QSizeF(reader.displayWidth(), reader.displayHeight()), box) << "the first page's shape";
    EXPECT_EQ(reader.originalSize(), QSizeF(225, 300));
}

TEST_F(PagedReaderTest, AnXpsPageOpenedAtSetsTheSizeAndTheArrowMovesAtOnce) {
    iw::test::XpsBuilder xps;
    // Sizes are in 1/96 inch and differ from page to page, so the original size reveals which page
    // set it: 600 by 900 gives 450 by 675.
    xps.page(816, 1056).rectangle(96, 96, 192, 96, 0xFF0000);
    xps.page(1056, 816).rectangle(96, 96, 192, 96, 0x0000FF);
    xps.page(600, 900).rectangle(96, 96, 192, 96, 0x00FF00);
    xps.write(folder_.file("three.xps"));
    OtherLogic& reader = openOther(file("three.xps"), 5);
    ASSERT_TRUE(shown(reader));
    EXPECT_EQ(reader.currentPage(), 2);
    EXPECT_EQ(reader.originalSize(), QSizeF(450, 675));
    // The green rectangle at (96, 96) of 1/96 inch: 72 units in at zoom 1.
    const QImage page = reader.pageImage();
    EXPECT_EQ(page.size(), QSize(450, 675));
    // The rectangle starts at 96 × 72 / 96 = 72, so (80, 80) is just inside it and (20, 20) is
    // bare paper.
    EXPECT_EQ(QColor(page.pixel(80, 80)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(page.pixel(20, 20)), QColor(Qt::white));

    reader.prevPage();
    // Checked without waiting, since the index has to change within the call itself, before the
    // page is rendered.
    EXPECT_EQ(reader.currentPage(), 1) << "no counting state";
}

TEST_F(PagedReaderTest, TheMarkChecksRunOnceWithAMarkAndNeverWithout) {
    iw::test::CbzBuilder comic;
    comic.page(300, 400, 0xFF0000).page(300, 400, 0x00FF00);
    comic.write(folder_.file("marked.cbz"));
    comic.write(folder_.file("plain.cbz"));
    // The same comic is written twice and only one copy gets a mark file beside it, so the mark is
    // the sole cause of a different count.
    iw::test::writeMarkNote(folder_.file("marked.cbz.mark"));
    const struct {
        const char* name;
        int expected;
    } rows[] = {{"marked.cbz", 1}, {"plain.cbz", 0}};
    for (const auto& row : rows) {
        // A new tail for each row, so lines logged for the first comic are not counted for the
        // second.
        const iw::test::LogTail log;
        OtherLogic& reader = openOther(file(row.name));
        ASSERT_TRUE(shown(reader));
        EXPECT_EQ(log.matching(QStringLiteral("OtherLogic loadPdf() updateCheck")).size(), row.expected) << row.name;
        EXPECT_EQ(log.matching(QStringLiteral("needGenerateHorizontalMarkPage")).size(), row.expected) << row.name;
        closeOther();
    }
}

TEST_F(PagedReaderTest, TapsFollowTheLastLinkIntoTheDocumentOnly) {
    iw::test::PdfBuilder pdf;
    // Link rectangles have y up. On a page 800 high, 600 to 700 lies at 100 to 200 from the top,
    // where the taps are given. The two links share x 200 to 300.
    pdf.page(600, 800).goToLink({100, 600, 300, 700}, 2).goToLink({200, 600, 400, 700}, 3);
    pdf.uriLink({100, 100, 300, 200}, "https://example.org/out");
    pdf.page(600, 800).page(600, 800).page(600, 800);
    pdf.write(folder_.file("links.pdf"));
    OtherLogic& reader = openOther(file("links.pdf"));
    ASSERT_TRUE(shown(reader));
    reader.wrapSize({600, 856});  // the box is the page: one unit a pixel
    // The tap points below are in box units and hit the links as planned only while the box is as
    // wide as the page.
    ASSERT_DOUBLE_EQ(reader.displayWidth(), 600);
    const struct {
        const char* name;
        QPointF at;  // page-box point (y down)
        int page;
    } rows[] = {
        {"external link", {200, 650}, 0},
        {"first link only", {150, 150}, 2},
        {"overlap: the second", {250, 150}, 3},
    };
    // At x 150 only the first link is hit; at 250 both are, and the one added later wins. The tap
    // on the external link must leave the page at 0.
    for (const auto& row : rows) {
        // An earlier row may have moved away, so page 0 and its links are brought back before the
        // tap.
        reader.setCurrentPage(0);
        iw::test::runTask(reader.loadPage());
        iw::test::runTask(reader.handleTapUp(row.at));
        EXPECT_EQ(reader.currentPage(), row.page) << row.name;
    }
}

}  // namespace
}  // namespace iw::document::test
