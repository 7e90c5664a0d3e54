// The binding over the built library, on QThreads as the readers and export workers use it.

#include "note_fixture/temp_folder.h"
#include "pdf_engine_binding/pdf_engine.h"
#include "pdf_engine_binding/pdf_engine_bindings.h"
#include "pdf_engine_binding/pdf_walks.h"
#include "pdf_fixture/marker_picture.h"
#include "pdf_fixture/pdf_builder.h"
#include "test_support/binding_test_support.h"
#include "test_support/log_tail.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace pdf_engine::test {
namespace {

using iw::test::errorOf;
using iw::test::LibraryFolderTest;
using iw::test::onFreshThread;

using iw::PdfEngineBindings;

// Every test starts from the same three-page document, freshly written to a temporary folder, and
// the expected values below (sizes, character counts, link target, outline) follow from what SetUp
// puts in it. Tests open it through qpath_ inside onFreshThread, so the library is called from a
// new thread each time. Whatever a test gets from the engine it hands back before it frees the
// instance.
class RealLibraryTest : public LibraryFolderTest {
protected:
    RealLibraryTest() : LibraryFolderTest(QString::fromUtf8(PDF_ENGINE_LIBRARY_FOLDER)) {}
    void SetUp() override {
        LibraryFolderTest::SetUp();
        iw::test::PdfBuilder pdf;
        // The walk test counts the characters of this page's three lines and expects the last one
        // to run right to left, so a change of text here changes its numbers.
        pdf.page(612, 792).textLine(72, 700, 12, "Reading order").textLine(72, 660, 14, "second line");
        pdf.rtlTextLine(72, 620, 14, "ABC").goToLink({72, 500, 272, 540}, 2);
        pdf.page(400, 300).textLine(20, 200, 20, "Landscape").filledRect({50, 50, 150, 100}, 1, 0, 0);
        pdf.page(300, 400).textLine(20, 300, 20, "Portrait");
        // The arguments are title, zero-based target page and depth, with depth 0 when left out:
        // A2a sits at depth 2 under A2 and leads to page index 2.
        pdf.outlineEntry("A", 0).outlineEntry("A1", 1, 1).outlineEntry("A2", 1, 1).outlineEntry("A2a", 2, 2);
        pdf.outlineEntry("B", 2).write(path_);
    }

    // The order of these three matters: members are initialised in declaration order, and path_ is
    // built from folder_, qpath_ from path_.
    iw::test::TempFolder folder_;
    std::string path_ = folder_.file("reader.pdf");
    QString qpath_ = QString::fromStdString(path_);
};

// The export's own RGB of a page, through the thread's bindings.
std::vector<unsigned char> exportRgb(MuPdfInst* ctx, int pageNumber, int& width, int& height) {
    unsigned char* pixels = nullptr;
    int components = 0;
    auto& bindings = PdfEngineBindings::forThread();
    EXPECT_EQ(bindings.getPagePixmap(ctx, pageNumber, &pixels, &width, &height, &components, 1.0f), 0);
    // The bytes are copied out before freePagePixmap gives the buffer back. The cast widens the
    // product to size_t before it is multiplied, and the 3 relies on tightly packed RGB rows.
    std::vector<unsigned char> rgb(pixels, pixels + static_cast<size_t>(width) * height * 3);
    bindings.freePagePixmap(pixels);
    return rgb;
}

// Rows in rgb follow each other without padding, so on a 612 wide image pixel (1, 2) starts at
// byte (2 * 612 + 1) * 3 = 3675. The buffer must hold width * height * 3 bytes of the image's own
// size. An image without pixels compares equal, which is why the caller checks the size
// separately.
bool equalsRgbWithOpaqueAlpha(const QImage& image, const std::vector<unsigned char>& rgb) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const size_t i = (static_cast<size_t>(y) * image.width() + x) * 3;
            if (image.pixel(x, y) != qRgba(rgb[i], rgb[i + 1], rgb[i + 2], 255)) return false;
        }
    }
    return true;
}

TEST_F(RealLibraryTest, PageImageIsTheExportsRgbWithOpaqueAlpha) {
    // Created ahead of the load, whose log line is counted further down.
    iw::test::LogTail log;
    onFreshThread([&] {
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        ASSERT_EQ(pdf_engine::loadDocument(ctx, qpath_), 0);
        const QImage image = iw::test::runTask(pdf_engine::getPagePixmap(ctx, 0, 1.0));
        // At scale 1.0 one point of the page becomes one pixel.
        EXPECT_EQ(image.size(), QSize(612, 792));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        int width = 0, height = 0;
        // A second rendering at the same scale through the raw export; it gives the reference
        // bytes without the conversion to QImage.
        const auto rgb = exportRgb(ctx, 0, width, height);
        EXPECT_TRUE(equalsRgbWithOpaqueAlpha(image, rgb));
        // Page numbers are zero-based here: 1 is the 400 x 300 page.
        const OriginalSize size = pdf_engine::getOriginalWH(ctx, 1);
        EXPECT_DOUBLE_EQ(size.width, 400);
        EXPECT_DOUBLE_EQ(size.height, 300);
        EXPECT_FALSE(pdf_engine::needsPassword(ctx));
        // The log line names the instance by its address in lower-case hexadecimal, so the pattern
        // matches this instance's load and no other's.
        const QString address = QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(ctx), 16);
        EXPECT_THAT(log.matching(QStringLiteral("loadDocument() called with: ctx = [") + address +
                                 QStringLiteral("], p = [") + qpath_ + QStringLiteral("]"))
                        .size(),
                    1);
        pdf_engine::freePdfInst(ctx);
    });
}

TEST_F(RealLibraryTest, TwoThreadsRenderDifferentPagesAtOnceAsOneThreadDoes) {
    // The reference images, rendered one after the other on a single thread. Page index 1 goes to
    // slot 0 and page index 2 to slot 1, here and in the threaded part.
    std::vector<QImage> alone(2);
    onFreshThread([&] {
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        ASSERT_EQ(pdf_engine::loadDocument(ctx, qpath_), 0);
        for (int page = 1; page <= 2; ++page) alone[page - 1] = iw::test::runTask(pdf_engine::getPagePixmap(ctx, page, 1.5));
        pdf_engine::freePdfInst(ctx);
    });
    // Sized up front, so the vector never reallocates while the threads run; each thread assigns
    // its own element and no lock is needed.
    std::vector<QImage> together(2);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int page = 1; page <= 2; ++page) {
        // The page is captured by value because the loop variable changes before the thread runs.
        // The rest is captured by reference and outlives the threads, which are waited for below.
        // Each thread opens an instance of its own.
        threads.emplace_back(QThread::create([&, page] {
            MuPdfInst* ctx = pdf_engine::newPdfInst();
            ASSERT_EQ(pdf_engine::loadDocument(ctx, qpath_), 0);
            // Repeating the rendering gives the two threads more time to overlap; the last round's
            // image is the one compared.
            for (int round = 0; round < 5; ++round) together[page - 1] = iw::test::runTask(pdf_engine::getPagePixmap(ctx, page, 1.5));
            pdf_engine::freePdfInst(ctx);
        }));
    }
    // All threads are started before the first wait; waiting inside this loop would run them one
    // after another and test nothing concurrent.
    for (auto& thread : threads) thread->start();
    for (auto& thread : threads) thread->wait();
    EXPECT_EQ(together[0], alone[0]);
    EXPECT_EQ(together[1], alone[1]);
    // 400 x 300 at scale 1.5 is 600 x 450. The check also rules out that two null images passed as
    // equal for this page.
    EXPECT_EQ(alone[0].size(), QSize(600, 450));
}

TEST_F(RealLibraryTest, WalksCharactersOutlineAndDirections) {
    onFreshThread([&] {
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        ASSERT_EQ(pdf_engine::loadDocument(ctx, qpath_), 0);
        fz_page* page = pdf_engine::getPage(ctx, 0);
        fz_stext_page* text = pdf_engine::getStextPage(ctx, page);
        int visited = 0;
        std::vector<bool> rightToLeft;
        // The walk's running index must be the number findClosestInPage answers for a point in the
        // middle of that character, so both have to count characters in the same order.
        forEachCharacter(StextPageView(text), [&](int index, StextLineView, StextCharView ch) {
            const QuadView quad = ch.quad();
            // The mean of the four corners is the quad's centre: corners at x = 72, 80, 72 and 80
            // give 76.
            const double x = (quad.ul().x() + quad.ur().x() + quad.ll().x() + quad.lr().x()) / 4;
            const double y = (quad.ul().y() + quad.ur().y() + quad.ll().y() + quad.lr().y()) / 4;
            EXPECT_EQ(pdf_engine::findClosestInPage(text, x, y), index) << QChar(ch.c()).toLatin1();
            ++visited;
        });
        // "Reading order" has 13 characters with its space, "second line" 11 and "ABC" 3, 27 in
        // all.
        EXPECT_EQ(visited, 13 + 11 + 3);
        // Lines are collected across all blocks, so the expectation holds however the engine
        // groups the three lines into blocks.
        for (StextBlockView block = StextPageView(text).first_block(); !block.isNull(); block = block.next())
            for (StextLineView line = block.first_line(); !line.isNull(); line = line.next())
                rightToLeft.push_back(isRightToLeft(line));
        EXPECT_THAT(rightToLeft, testing::ElementsAre(false, false, true));
        // The first line's own bounding box is the selection, so the text of the lines below must
        // not come along.
        const QString first = pdf_engine::getStringByStextPageRect(ctx, text, StextPageView(text).first_block().first_line().bbox());
        EXPECT_EQ(first, QStringLiteral("Reading order"));

        fz_link* links = pdf_engine::getLinks(ctx, page);
        // Fatal on null, since the next line reads the link's URI.
        ASSERT_NE(links, nullptr);
        EXPECT_EQ(pdf_engine::getLinkDest(ctx, LinkView(links).uri()).loc().page(), 2);
        pdf_engine::releaseLinks(ctx, links);
        pdf_engine::releaseStextPage(ctx, text);
        pdf_engine::releasePage(ctx, page);

        // The entries are views into this outline, so the walk and resolveLink must be done before
        // releaseOutline.
        fz_outline* outline = pdf_engine::getOutLine2(ctx);
        QStringList walked;
        std::vector<int> pages;
        walkOutline(OutlineView(outline), [&](OutlineView entry, int depth) {
            // One space per level makes the depth part of the compared string: A2a at depth 2
            // becomes "  A2a".
            walked << QString(depth, QLatin1Char(' ')) + entry.title();
            pages.push_back(pdf_engine::resolveLink(ctx, entry.record()).page());
        });
        // Parents come before their children and siblings keep their order, so A2a is met before
        // B.
        EXPECT_EQ(walked, QStringList({"A", " A1", " A2", "  A2a", "B"}));
        EXPECT_THAT(pages, testing::ElementsAre(0, 1, 1, 2, 2));
        pdf_engine::releaseOutline(ctx, outline);
        pdf_engine::freePdfInst(ctx);
    });
}

// A reader visiting every page of a long document releases all it is handed (LSan watches).
TEST_F(RealLibraryTest, AWalkOfAHundredPagesReleasesEverything) {
    iw::test::PdfBuilder pdf;
    // One link per page, which is why next() of the first link is null in the loop below.
    for (int i = 0; i < 100; ++i) pdf.page(200, 200).textLine(10, 100, 12, "Page " + std::to_string(i)).uriLink({0, 0, 20, 20}, "https://example.com");
    const std::string path = folder_.file("hundred.pdf");
    pdf.write(path);
    onFreshThread([&] {
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        ASSERT_EQ(pdf_engine::loadDocument(ctx, QString::fromStdString(path)), 0);
        ASSERT_EQ(pdf_engine::getPageCount(ctx), 100);
        for (int number = 0; number < 100; ++number) {
            fz_page* page = pdf_engine::getPage(ctx, number);
            fz_stext_page* text = pdf_engine::getStextPage(ctx, page);
            fz_link* links = pdf_engine::getLinks(ctx, page);
            EXPECT_EQ(LinkView(links).next().isNull(), true);
            pdf_engine::releaseLinks(ctx, links);
            pdf_engine::releaseStextPage(ctx, text);
            pdf_engine::releasePage(ctx, page);
        }
        // No outline entry was added to this document, so the release is exercised on the answer
        // for a document without an outline.
        fz_outline* outline = pdf_engine::getOutLine2(ctx);
        pdf_engine::releaseOutline(ctx, outline);
        pdf_engine::freePdfInst(ctx);
    });
}

// The editing wrappers end to end on a worker thread: a highlight listed and given a note, a
// stamp, saves, a merge into a new document and a copy with chosen pages; a failed save raises.
TEST_F(RealLibraryTest, EditsMergesClonesAndSavesOnAWorkerThread) {
    const QString picture = QString::fromStdString(folder_.file("marker.png"));
    const QString saved = QString::fromStdString(folder_.file("saved.pdf"));
    const QString merged = QString::fromStdString(folder_.file("merged.pdf"));
    const QString clone = QString::fromStdString(folder_.file("clone.pdf"));
    // The picture has to be on disk before addBitmap reads it by path.
    iw::test::writeMarkerPicture(picture.toStdString(), iw::test::kMarkerRed, iw::test::MarkerCorner::TopLeft);
    onFreshThread([&] {
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        ASSERT_EQ(pdf_engine::loadDocument(ctx, qpath_), 0);
        // Corners in the order upper left, upper right, lower left, lower right, with y growing
        // downwards. The first line's baseline at 700 on a 792 high page lies 92 below the top,
        // within the quad's 80 to 95.
        fz_quad quad = fz_make_quad(72, 80, 170, 80, 72, 95, 170, 95);
        pdf_engine::setHighlightOrUnderline(ctx, 0, QStringLiteral("note"), &quad, 1, 0, 1);
        CHighlightInfos infos = pdf_engine::testAnnot(ctx);
        EXPECT_EQ(infos.length, 1);
        // infos is reused for later listings, so each result is freed before the variable is
        // assigned again.
        pdf_engine::freeHighlightInfos(infos);
        // This rectangle lies inside the highlight (80 to 120 within 72 to 170, 84 to 90 within 80
        // to 95), while the one used for deleting encloses it.
        fz_rect inside{80, 84, 120, 90};
        EXPECT_TRUE(pdf_engine::setAnnotationContents(ctx, 0, &inside, 1, QStringLiteral("changed"), 8));
        EXPECT_EQ(pdf_engine::addBitmap(ctx, picture, 1, 0, 0), 1);
        EXPECT_FALSE(pdf_engine::setMetadata(ctx, QStringLiteral("info:Producer"), QStringLiteral("Inkwarden Tandro")))
            << "the fixture has no information dictionary";
        // Saved while the highlight still exists: the deletion that follows touches the open
        // document alone, and the merge and the clone below read this file.
        pdf_engine::save(ctx, saved);
        fz_rect around{60, 70, 180, 100};
        pdf_engine::deleteAnnotationByType(ctx, 0, &around, 1, 8);
        infos = pdf_engine::testAnnot(ctx);
        EXPECT_EQ(infos.length, 0);
        pdf_engine::freeHighlightInfos(infos);
        // The folder "absent" was never created, so the file cannot be opened for writing. The
        // instance is still freed normally afterwards.
        EXPECT_THROW(pdf_engine::save(ctx, QString::fromStdString(folder_.file("absent/x.pdf"))), PdfEngineError);
        pdf_engine::freePdfInst(ctx);

        MuPdfInst* fresh = pdf_engine::newPdfInst();
        ASSERT_EQ(pdf_engine::newDocument(fresh), 0);
        EXPECT_EQ(pdf_engine::mergPdf(fresh, saved), 0);
        // The new document contributes no page of its own; the three are those of the merged file.
        EXPECT_EQ(pdf_engine::getPageCount(fresh), 3);
        pdf_engine::save(fresh, merged);
        pdf_engine::freePdfInst(fresh);

        // The page list is one-based, unlike the page arguments of the other calls: "3,1" picks
        // page indexes 2 and 0. Index 0 carries the highlight that is counted below.
        EXPECT_TRUE(pdf_engine::pdfCloneWithPages(clone, saved, QStringLiteral("3,1"), QString()));
        MuPdfInst* copy = pdf_engine::newPdfInst();
        ASSERT_EQ(pdf_engine::loadDocument(copy, clone), 0);
        EXPECT_EQ(pdf_engine::getPageCount(copy), 2);
        infos = pdf_engine::testAnnot(copy);
        EXPECT_EQ(infos.length, 1) << "the highlight of page 1 came along";
        pdf_engine::freeHighlightInfos(infos);
        pdf_engine::freePdfInst(copy);
    });
}

// A copy of the library in a folder of its own: gone, the first call on a new thread fails
// naming the path; back, the next call there succeeds. (The file name is one no thread has
// opened: the loader hands back a library it already mapped even after its file is gone.)
TEST_F(RealLibraryTest, AMissingLibraryFailsNamingItsPathUntilItIsBack) {
    QTemporaryDir copyFolder;
    // Set before the thread starts, because the library is looked up at that thread's first call.
    iw::setNativeLibraryFolder(copyFolder.path());
    const QString copy = copyFolder.filePath(QString::fromLatin1(PdfEngineBindings::kLibraryName));
    const QString built = QDir(QString::fromUtf8(PDF_ENGINE_LIBRARY_FOLDER)).filePath(PdfEngineBindings::kLibraryName);
    onFreshThread([&] {
        const std::string error = errorOf<iw::NativeLibraryError>([] { pdf_engine::newPdfInst(); });
        EXPECT_THAT(error, testing::HasSubstr(copy.toStdString()));
        // Copied in on the same thread that just failed, so the next call succeeds only if the
        // failed load was not remembered.
        ASSERT_TRUE(QFile::copy(built, copy));
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(pdf_engine::loadDocument(ctx, qpath_), 0);
        EXPECT_EQ(pdf_engine::getPageCount(ctx), 3);
        pdf_engine::freePdfInst(ctx);
    });
}

}  // namespace
}  // namespace pdf_engine::test
