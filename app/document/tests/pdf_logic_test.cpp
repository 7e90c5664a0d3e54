// The PDF reader's controller without widgets: opening, page loads, sizing, mark pictures,
// page turns, scaling and panning, window events and the failures of an opening.

#include "controller_fixture.h"
#include "last_toast.h"

#include "document/doc/pdf/query_path.h"

#include "lib_base/translation.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/toast_card.h"
#include "note_fixture/picture_notes.h"
#include "test_support/qt_printers.h"
#include "window_manager/window_manager.h"

#include <QSignalSpy>
#include <QWidget>
#include <qcoro/qcorosignal.h>

namespace iw::document::test {
namespace {

// A document of the page sizes, one text line each.
QString writePages(const QString& path, const std::vector<QSizeF>& pages) {
    // Sizes are in PDF points. The order of the list is the order of the pages, so the index of a
    // size is the page number the reader uses.
    iw::test::PdfBuilder pdf;
    for (const QSizeF& size : pages) pdf.page(size.width(), size.height()).textLine(40, 40, 12, "Page");
    pdf.write(path.toStdString());
    return path;
}

// Writes the mark file beside the document, under its path with .mark added. The model decides the
// size of the mark picture: 1404 by 1872 for the default, 1920 by 2560 for HERON. It has to be
// written before the reader opens the document.
void writeMark(const QString& pdf, const std::string& model = "KESTREL") {
    iw::test::MarkNote note;
    note.model = model;
    iw::test::writeMarkNote(pdf.toStdString() + ".mark", note);
}

// Answers the reader's password question without a dialog, by trying one fixed password.
class PasswordGiven final : public PasswordPrompt {
public:
    explicit PasswordGiven(QString password) : password_(std::move(password)) {}
    QCoro::Task<bool> ask(PDFLogic& logic) override {
        // The password is handed to the reader only after the document has accepted it; false
        // tells the reader that it stays locked.
        if (!logic.provider().authenticatePassword(password_)) co_return false;
        logic.setDocumentPassword(password_);
        co_return true;
    }

private:
    QString password_;
};

// The sync folder must match as a whole leading folder: /home/u/Sync2/a.pdf begins with the same
// letters as /home/u/Sync, yet keeps its full path.
TEST(QueryPathTest, TakesTheSyncFolderOffOnlyAsALeadingFolder) {
    const QString root = QStringLiteral("/home/u/Sync");
    const struct Row {
        const char* name;
        QString path;
        QString expected;
    } rows[] = {
        {"inside", root + "/Document/a b.pdf", "Document/a b.pdf"},
        {"deeper", root + "/x/y/z.pdf", "x/y/z.pdf"},
        {"elsewhere holding the root", "/x" + root + "/a.pdf", "/x" + root + "/a.pdf"},
        {"a sibling sharing the prefix", root + "2/a.pdf", root + "2/a.pdf"},
        {"outside", "/tmp/a.pdf", "/tmp/a.pdf"},
        {"long Windows form", "\\\\?\\C:\\Sync\\Docs\\a.pdf", "Docs/a.pdf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row in the long Windows form needs a Windows root. Its prefix is ignored in the
        // match, and the rest comes back with forward slashes: Docs/a.pdf.
        const QString syncRoot = row.path.startsWith(QLatin1String("\\\\?\\")) ? QStringLiteral("C:\\Sync") : root;
        EXPECT_EQ(queryPathOf(row.path, syncRoot), row.expected);
    }
    EXPECT_EQ(queryPathOf(root + "/a.pdf", root + "/"), QStringLiteral("a.pdf")) << "a root with its separator";
}

TEST_F(ControllerTest, OpensAtTheCachedPageClampedAndRecordsIt) {
    const QString pdf = inSync(QStringLiteral("Document/a b.pdf"));
    writeReaderPdf(pdf.toStdString());
    // Page 99 does not exist in a document of three pages, so the reader opens at the last one,
    // index 2, and records that page instead of 99.
    PDFLogic& reader = openReader(pdf, 99);
    EXPECT_TRUE(reader.isReady());
    EXPECT_EQ(reader.pageCount(), 3);
    EXPECT_EQ(reader.chapterCount(), 1);
    EXPECT_EQ(reader.currentPage(), 2);
    EXPECT_EQ(reader.loadedPage(), 2);
    EXPECT_FALSE(reader.isLoading());
    EXPECT_EQ(reader.queryPath(), QStringLiteral("Document/a b.pdf"));
    EXPECT_EQ(reader.markPath(), pdf + QStringLiteral(".mark"));
    EXPECT_EQ(recentPage(pdf), 2);

    EXPECT_FALSE(reader.hasMark());
    EXPECT_TRUE(reader.markImage().isNull());
    EXPECT_EQ(calls["loadMarkPageWithColorPngForPC"], 0) << "no mark file, no mark picture";

    // Counted after opening, so the comparison below sees only what the second loadPage does.
    const int renders = calls["getPagePixmap"];
    iw::test::runTask(reader.loadPage());
    EXPECT_EQ(calls["getPagePixmap"], renders) << "the loaded page renders nothing";
}

TEST_F(ControllerTest, RendersAtTheTabletsSizeWithTheMarkPicture) {
    const QString kestrel = writePages(file("a4.pdf"), {{595, 842}, {595, 842}});
    writeMark(kestrel);
    PDFLogic& reader = openReader(kestrel);
    EXPECT_TRUE(reader.hasMark());
    // The page is scaled until its height matches the 1872 of the tablet: 1872 / 842 is about
    // 2.223, which makes the width 595 * 2.223, rounded to 1323.
    EXPECT_DOUBLE_EQ(reader.zoom(), 1872.0 / 842);
    EXPECT_EQ(reader.pageImage().size(), QSize(1323, 1872));
    EXPECT_EQ(reader.originalWidth(), 595);
    EXPECT_EQ(reader.originalHeight(), 842);
    // The map counts pages from 1, while loadedPage counts from 0; key 1 is the page with index 0.
    ASSERT_TRUE(reader.pngPathsMap().contains(1));
    EXPECT_EQ(calls["loadMarkPageWithColorPngForPC"], 1);
    EXPECT_EQ(reader.markImage(), QImage(reader.pngPathsMap().value(1))) << "the page's cached picture";
    EXPECT_EQ(reader.markImage().size(), QSize(1404, 1872));
    // Mark page 2 holds no ink: no picture.
    reader.nextPage();
    // A turned page loads 200 ms after the last turn, so the clock has to move before the load can
    // settle.
    advance(200);
    settle();
    EXPECT_EQ(reader.loadedPage(), 1);
    EXPECT_TRUE(reader.markImage().isNull());
    EXPECT_EQ(calls["loadMarkPageWithColorPngForPC"], 1);
    // The first reader is closed before the second document is opened.
    closeReader();

    const QString osprey = writePages(file("osprey.pdf"), {{595, 842}});
    writeMark(osprey, "HERON");
    PDFLogic& large = openReader(osprey);
    EXPECT_EQ(large.createDevice(), 5);
    // The larger tablet sets the height here, 2560 instead of 1872, so the same page gets a zoom
    // of about 3.04.
    EXPECT_DOUBLE_EQ(large.zoom(), 2560.0 / 842);
    EXPECT_EQ(large.deviceWidth(), 1920);
    EXPECT_EQ(large.markImage().size(), QSize(1920, 2560));
}

TEST_F(ControllerTest, SizesThePageBoxForWindowAndTablet) {
    const QString kestrel = writePages(file("k.pdf"), {{612, 816}, {816, 612}});
    const QString osprey = writePages(file("o.pdf"), {{612, 816}, {816, 612}});
    writeMark(osprey, "HERON");
    const struct Row {
        const char* name;
        QString pdf;
        int page;
        QSizeF window;
        // The small window leaves 900 - 56 = 844 of height, and 844 * 612 / 816 = 633 of width. In
        // a large window the tablet's size is the limit: landscape gives 1404 wide and 1404 * 612
        // / 816 = 1053 high. In the last row 1900 - 56 = 1844 still lies under 1872, so the window
        // decides.
        QSizeF box;
    } rows[] = {
        {"small window", kestrel, 0, {1200, 900}, {633, 844}},
        {"large window", kestrel, 0, {3000, 3000}, {1404, 1872}},
        {"landscape", kestrel, 1, {3000, 3000}, {1404, 1053}},
        {"osprey landscape", osprey, 1, {3000, 3000}, {1920, 1440}},
        {"below the title bar", kestrel, 0, {1500, 1900}, {1383, 1844}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the reader opens, because the box is worked out from this size during the
        // opening.
        window = row.window;
        PDFLogic& reader = openReader(row.pdf, row.page);
        EXPECT_NEAR(reader.displayWidth(), row.box.width(), 0.5);
        EXPECT_NEAR(reader.displayHeight(), row.box.height(), 0.5);
        // The page fills the box in one direction.
        const bool fillsWidth = std::abs(reader.pageDisplayWidth() - reader.displayWidth()) < 0.5;
        const bool fillsHeight = std::abs(reader.pageDisplayHeight() - reader.displayHeight()) < 0.5;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        closeReader();
    }
}

TEST_F(ControllerTest, QuickPageTurnsRenderOnceAfterTheLast) {
    const QString pdf = writePages(file("ten.pdf"), std::vector<QSizeF>(10, QSizeF(300, 400)));
    PDFLogic& reader = openReader(pdf);
    // The render of the opening is already counted here, so the test compares against this number
    // and not against zero.
    const int renders = calls["getPagePixmap"];
    for (int i = 0; i < 5; ++i) {
        reader.nextPage();
        advance(50);
    }
    // The current page follows each turn at once; the loaded page catches up after the wait.
    EXPECT_EQ(reader.currentPage(), 5);
    // The loop already let 50 ms pass after the last turn, so this makes 199 ms, one short of the
    // 200.
    advance(149);
    settle();
    EXPECT_EQ(calls["getPagePixmap"], renders) << "still within 200 ms of the last turn";
    advance(1);
    settle();
    EXPECT_EQ(calls["getPagePixmap"], renders + 1);
    EXPECT_EQ(reader.loadedPage(), 5);
    EXPECT_EQ(recentPage(pdf), 5);

    // Nine turns back from page 5 would lead to -4, and the reader has to stop at 0.
    for (int i = 0; i < 9; ++i) reader.prevPage();
    advance(200);
    settle();
    EXPECT_EQ(reader.loadedPage(), 0) << "clamped at the first page";
}

TEST_F(ControllerTest, APageAskedForDuringALoadIsLoadedWhenItEnds) {
    const QString pdf = writePages(file("five.pdf"), std::vector<QSizeF>(5, QSizeF(300, 400)));
    PDFLogic& reader = openReader(pdf);
    // While the gate is closed a render waits for its signal, which lets the test hold a load open
    // for as long as it needs.
    ui::ObservableBool gate(true);
    std::vector<int> rendered;
    // Installed after the opening, so the first render of page 0 does not appear in the list.
    reader.setPageRenderer([&](int page, double zoom) -> QCoro::Task<QImage> {
        if (!gate.value()) co_await qCoro(&gate, &ui::ObservableBool::valueChanged);
        // Recorded after the gate, so the list shows the order in which the renders really went
        // ahead.
        rendered.push_back(page);
        co_return co_await PDFProvider::instance().getPagePixmap(page, zoom);
    });
    gate.setValue(false);
    reader.nextPage();
    advance(200);  // the load of page 1 waits at the gate
    EXPECT_TRUE(reader.isLoading());
    reader.nextPage();
    reader.nextPage();
    advance(200);  // returns at once: a load runs
    gate.setValue(true);
    settle();
    // Page 2 is missing because just the newest request is picked up when the load of page 1 ends;
    // by then the current page is 3.
    EXPECT_EQ(rendered, (std::vector<int>{1, 3}));
    EXPECT_EQ(reader.currentPage(), 3);
    EXPECT_EQ(reader.loadedPage(), 3);
}

TEST_F(ControllerTest, ScalesBetweenOneAndFourAndPansWithinThePage) {
    window = QSizeF(1200, 900);
    PDFLogic& reader = openReader(writePages(file("p.pdf"), {{612, 816}}));
    // Wheel movement with a negative y enlarges by 0.1 a step. Thirty steps lead from 1 to 4, and
    // the other ten must change nothing.
    for (int i = 0; i < 40; ++i) reader.onPageScale(QPointF(0, -1));
    EXPECT_EQ(reader.scale(), 4.0);
    reader.onPageMove(QPointF(-5000, 5000));
    // The page can move by half of what sticks out of the window. With a box of 633 by 844 that is
    // (2532 - 1200) / 2 = 666 sideways and (3376 - 900 + 56) / 2 = 1266 up or down, far less than
    // the 5000 asked for.
    const double limitX = (reader.displayWidth() * 4 - 1200) / 2;
    const double limitY = (reader.displayHeight() * 4 - 900 + 56) / 2;
    EXPECT_DOUBLE_EQ(reader.offsetX(), -limitX);
    EXPECT_DOUBLE_EQ(reader.offsetY(), limitY);
    // A y of zero counts as making smaller, so 29 steps lead from 4 down to 1.1.
    for (int i = 0; i < 29; ++i) reader.onPageScale(QPointF(0, 0));
    EXPECT_DOUBLE_EQ(reader.scale(), 1.1);
    EXPECT_NE(reader.offsetX(), 0);
    reader.onPageScale(QPointF(0, 0));
    // Repeated steps of 0.1 do not add up exactly in floating point, yet the scale must end at 1
    // itself, and the offsets go back to zero with it.
    EXPECT_EQ(reader.scale(), 1.0) << "exactly";
    EXPECT_EQ(reader.offsetX(), 0);
    EXPECT_EQ(reader.offsetY(), 0);
    reader.onPageScale(QPointF(0, 3));
    EXPECT_EQ(reader.scale(), 1.0);

    reader.onPageMove(QPointF(100, 100));
    EXPECT_EQ(reader.offsetX(), 0) << "a page inside the window does not pan";
    EXPECT_EQ(reader.offsetY(), 0);
    // Ten steps give a scale of 2, and the page is then 1266 wide in a window of 1200. It could
    // pan, so only the text under the pointer can hold it still.
    for (int i = 0; i < 10; ++i) reader.onPageScale(QPointF(0, -1));
    reader.setIsOverText(true);
    reader.onPageMove(QPointF(100, 100));
    EXPECT_EQ(reader.offsetX(), 0) << "over text";
}

TEST_F(ControllerTest, MaximiseAndRestoreReloadTheShownPage) {
    const QString pdf = writePages(file("w.pdf"), {{300, 400}, {300, 400}});
    QWidget shown;
    // The reader hears of maximising and restoring through the window manager, so the widget is
    // attached before the reader is set up.
    wm::WindowManager::instance().attach(&shown);
    shown.show();
    logic = std::make_unique<PDFLogic>(testSeams());
    logic->onInit();
    logic->setPath(pdf);
    logic->setLastPageCache(1);
    logic->onReady();
    settle();
    ASSERT_EQ(logic->loadedPage(), 1);
    const int renders = calls["getPagePixmap"];
    shown.showMaximized();
    settle();
    // Exactly one more render: the page is drawn again for the new size although its number has
    // not changed.
    EXPECT_EQ(calls["getPagePixmap"], renders + 1);
    shown.showNormal();
    settle();
    EXPECT_EQ(calls["getPagePixmap"], renders + 2);
    EXPECT_EQ(logic->loadedPage(), 1);
    closeReader();
    shown.showMaximized();
    settle();
    EXPECT_EQ(calls["getPagePixmap"], renders + 2) << "a closed reader listens no more";
    // The widget lives on this function's stack, so the manager has to let go of it before the
    // test returns.
    wm::WindowManager::instance().attach(nullptr);
}

TEST_F(ControllerTest, ADamagedFileClosesTheReaderWithALongToast) {
    const QString damaged = file("damaged.pdf");
    writeBytes(damaged.toStdString(), "%PDF-1.7\n1 0 obj <<");
    logic = std::make_unique<PDFLogic>(testSeams());
    // Connected before loadPdf runs, because the request to close is sent during that call.
    QSignalSpy closing(logic.get(), &PDFLogic::closeRequested);
    logic->onInit();
    logic->setPath(damaged);
    iw::test::runTask(logic->loadPdf());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(logic->isReady());
    const Toast toast = lastToast();
    EXPECT_EQ(toast.text, iw::tr(QStringLiteral("document_this_file_has_been_damaged")).remove(QLatin1Char(' ')));
    EXPECT_EQ(toast.duration, std::chrono::milliseconds(4000));
    // The toast floats outside the reader and would otherwise still be showing when the next test
    // starts.
    ui::EasyFloat::instance().dismiss();
}

TEST_F(ControllerTest, AnEncryptedFileOpensOnlyWithItsPassword) {
    const std::string plain = folder_.file("plain.pdf");
    writeReaderPdf(plain);
    const QString locked = file("locked.pdf");
    iw::test::writeEncryptedPdf(plain, locked.toStdString(), "s3cret");

    logic = std::make_unique<PDFLogic>(testSeams());  // the prompt that cancels
    QSignalSpy closing(logic.get(), &PDFLogic::closeRequested);
    logic->onInit();
    logic->setPath(locked);
    iw::test::runTask(logic->loadPdf());
    // A refused prompt ends like a failed opening: one request to close, and no page picture.
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(logic->pageImage().isNull());
    // The first reader lets go of the locked file before a second one opens it.
    closeReader();

    // The same file opens once the prompt supplies the right password, so the failure above was
    // due to the prompt and not to the document.
    PDFLogic& reader = openReader(locked, 0, ReaderSeams{.passwordPrompt = std::make_shared<PasswordGiven>("s3cret")});
    EXPECT_EQ(reader.documentPassword(), QStringLiteral("s3cret"));
    EXPECT_EQ(reader.loadedPage(), 0);
    EXPECT_FALSE(reader.pageImage().isNull());
}

}  // namespace
}  // namespace iw::document::test
