// The side-panel views and the readers' catalogue, offscreen: the catalogue's place and tabs,
// the annotation rows, the taps of each reader and the PDF keyword order kept across readers.

#include "paged_reader_fixture.h"
#include "reader_screen_fixture.h"

#include "document/doc/epub/catalog_dialog.h"
#include "document/doc/epub/controller/epub_mark_controllers.h"
#include "document/doc/epub/epub_page.h"
#include "document/doc/pdf/dialog/catalog_dialog.h"
#include "document/doc/pdf/controller/pdf_mark_controllers.h"
#include "document/doc/reader/reader_catalog.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace iw::document::test {
namespace {

// A reader that keeps still: its moves are recorded and complete at once.
class FakeHost final : public PanelHost {
public:
    explicit FakeHost(ReaderKind kind) : kind_(kind) {}
    ReaderKind kind() const override { return kind_; }
    // The last recorded move counts as the current page, so a host that was never moved reports
    // page 0, and one whose moves are {1} reports page 1.
    int currentPage() const override { return moves.isEmpty() ? 0 : moves.last(); }
    // A QCoro task starts running when it is called, so the page is in moves by the time the call
    // returns, whether or not the caller awaits it.
    QCoro::Task<> moveTo(int page) override {
        moves << page;
        co_return;
    }
    // The flag picks between two lists that a test fills by hand; nothing links a list to its path
    // map, so a page may be listed without a picture.
    QList<int> pages(bool fiveStar) const override { return fiveStar ? fiveStars : marks; }
    QMap<int, QString> paths(bool fiveStar) const override { return fiveStar ? fiveStarPaths : markPaths; }
    QSizeF thumbSize() const override { return {120, 160}; }
    QObject* reader() const override { return const_cast<FakeHost*>(this)->signals_.get(); }
    bool isJumping() const override { return jumping; }
    void setIsJumping(bool value) override { jumping = value; }
    // The PDF reader's close, 50 ms later and ending the move.
    void closeCatalogue(ui::CatalogOverlay* catalogue) override {
        // Any kind but pdf takes the close of the base class; the delay below applies to pdf
        // alone.
        if (kind_ != ReaderKind::pdf) return PanelHost::closeCatalogue(catalogue);
        // The timer runs on the process clock, so the tests bring the close about with advance(50)
        // and can look at the state just before it.
        iw::clock().singleShot(PDFLogic::kPanelCloseDelay, catalogue, [this, catalogue] {
            catalogue->closeWith(std::nullopt);
            // A flag raised through setIsJumping stays up until the catalogue has closed. A second
            // tap within the 50 ms therefore still finds the reader jumping.
            jumping = false;
        });
    }

    QList<int> moves;
    QList<int> marks, fiveStars;
    QMap<int, QString> markPaths, fiveStarPaths;
    bool jumping = false;

private:
    ReaderKind kind_;
    // Stands for the reader's change signals.
    std::unique_ptr<PagedReaderLogic> signals_ = std::make_unique<epub::EPubLogic>();
};

// Keywords given whole, then grouped as the loader does.
class GroupedKeywordsForViews : public MarkKeywordController {
public:
    // Appends one keyword and groups at once, so the keyword can be shown as soon as add returns.
    // Views built afterwards find their rows ready.
    void add(const KeywordInfo& keyword) {
        appendKeyword(keyword);
        iw::test::runTask(thenGroup(nothing(), {}));
    }

private:
    // Grouping is chained after a task, normally the one that loads; this one has no work to do,
    // so the grouping follows immediately.
    static QCoro::Task<> nothing() { co_return; }
};

// A catalogue holding one panel over a window, as the readers show it.
struct Shown {
    QWidget window;
    // Guarded because the overlay may be deleted once it is closed; open() reads a null pointer as
    // closed.
    QPointer<ui::CatalogOverlay> overlay;
    // The window gets its size and is shown before the overlay is made over it, and the events are
    // processed last, so that the panel is in place when the constructor returns.
    explicit Shown(const std::function<QWidget*(QWidget*)>& makePanel) {
        window.resize(1000, 800);
        window.show();
        overlay = new ui::CatalogOverlay(&window, ReaderCatalogPanel::kPanelWidth, makePanel);
        QCoreApplication::processEvents();
    }
    bool open() const { return overlay && !overlay->isClosed(); }
};

// Events set off by the click are handled before the return, so a caller can check the result
// directly. Widgets fetched earlier may have been rebuilt by then; the tests ask the view for its
// rows again before each tap.
void tap(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
    QCoreApplication::processEvents();
}

TEST_F(PagedReaderTest, TheCatalogueIsA450PanelAtTheRightUnderTheBarAndATapOutsideClosesIt) {
    // Registers what the page looks up, so it has to come before the page is built. The registry
    // is shared by the whole process, hence the removal at the end of the test.
    epub::EPubBinding().dependencies();
    epub::EPubPage page(writeBook("catalogue.epub", 3), 0);
    page.resize(1000, 800);
    page.show();
    ASSERT_TRUE(shown(page.readerLogic()));
    QTest::mouseClick(page.contentsButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* overlay = page.findChild<ui::CatalogOverlay*>();
    ASSERT_NE(overlay, nullptr);
    auto* panel = qobject_cast<ReaderCatalogPanel*>(overlay->panelWidget());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tabBar()->count(), 3);
    // The outline is read a second after it is asked for, and on the fake clock that second passes
    // only through this call. Three entries with a separator between neighbours make the five
    // rows.
    advance(1000);
    ASSERT_TRUE(iw::test::waitUntil([&] { return panel->toc()->rows().size() >= 5; })) << "three entries and separators";
    // The slide runs on real time, which a busy machine stretches.
    iw::test::waitUntil([&] { return panel->geometry() == QRect(1000 - 450, 48, 450, 800 - 48); });
    // In the 1000 by 800 page the panel starts at x = 1000 - 450 = 550, and the 48 of the bar
    // leave it 800 - 48 = 752 of height.
    EXPECT_EQ(panel->geometry(), QRect(1000 - 450, 48, 450, 800 - 48)) << "once slid in";
    // Saving an image does not create missing folders, so the folder has to exist first.
    QDir().mkpath(QStringLiteral("screenshots"));
    EXPECT_TRUE(page.grab().save(QStringLiteral("screenshots/epub_catalogue.png")));
    QPointer<ui::CatalogOverlay> watched(overlay);
    // The point x = 100 lies left of the panel's edge at 550, so the click reaches the overlay and
    // not the panel. The guarded pointer is taken before it, since the overlay may be gone after
    // the events.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(100, 400));
    QCoreApplication::processEvents();
    EXPECT_TRUE(!watched || watched->isClosed());
    advance(5000);  // the annotations' wait ends with the panels
    settle();
    // Takes the book's logic out of the shared registry so that it does not outlive this test.
    DependencyRegistry::instance().remove<epub::EPubLogic>();
}

// Pages 2 and 9 carry five stars but only 9 has a path, so the expected list is the placeholder
// followed by the picture, in page order. Both reader kinds must give the same rows.
TEST_F(PagedReaderTest, AnnotationRowsFollowThePagesWithThePlaceholderUntilAPictureExists) {
    const QString picture = file("nine.png");
    // The path handed to the host has to name a real image, so a small one is written first.
    QImage(12, 16, QImage::Format_ARGB32).save(picture);
    for (ReaderKind kind : {ReaderKind::epub, ReaderKind::pdf}) {
        auto host = std::make_shared<FakeHost>(kind);
        host->fiveStars = {2, 9};
        host->fiveStarPaths = {{9, picture}};
        auto controller = std::make_shared<MarkAnnotationController>();
        AnnotationFragment view(host, controller, nullptr);
        view.fiveStarFilter()->setChecked(true);
        EXPECT_EQ(view.shownPictures(), (QStringList{AnnotationFragment::kPlaceholder, picture}));
        // The status text belongs to the empty list; with two rows it has to stay hidden.
        EXPECT_TRUE(view.statusText()->isHidden());
    }
}

// Each row of the table runs against a new host, controller, order flag and window, so no move or
// change of order carries over from the row before.
TEST_F(PagedReaderTest, PanelTapsMoveAndCloseAsEachReaderDoes) {
    const struct {
        const char* name;
        ReaderKind kind;
        // The order the panel starts in: true sorts by page, false by keyword.
        bool byPage;
        bool chip;       // the chip, else the group row
        QList<int> moves;
        // Whether the catalogue is closed once 50 ms have passed. The pdf chip, for example, moves
        // to page 1 and closes, while the epub chip moves to page 1 and leaves the catalogue open.
        bool closes;
    } rows[] = {
        {"epub chip", ReaderKind::epub, true, true, {1}, false},
        {"epub header, page order", ReaderKind::epub, true, false, {1}, true},
        {"epub header, keyword order", ReaderKind::epub, false, false, {}, true},
        {"other header, keyword order", ReaderKind::other, false, false, {}, false},
        {"pdf chip", ReaderKind::pdf, false, true, {1}, true},
        {"pdf header, keyword order", ReaderKind::pdf, false, false, {}, false},
    };
    for (const auto& row : rows) {
        auto host = std::make_shared<FakeHost>(row.kind);
        auto keywords = std::make_shared<GroupedKeywordsForViews>();
        keywords->add({QStringLiteral("k"), 2, 1});
        // The flag is shared by both functions of the order and lives as long as either of them,
        // so the view reads back what it has written.
        auto order = std::make_shared<bool>(row.byPage);
        KeywordFragment::Order own{[order] { return *order; }, [order](bool value) { *order = value; }};
        Shown shown([&](QWidget* overlay) {
            auto* view = new KeywordFragment(host, keywords, own, overlay);
            return view;
        });
        auto* view = qobject_cast<KeywordFragment*>(shown.overlay->panelWidget());
        // Stops the test before the tap below indexes into an empty list.
        ASSERT_EQ(view->chips().size(), 1) << row.name;
        tap(row.chip ? view->chips()[0][0] : view->rows()[0]);
        // These are the 50 ms of the pdf close. The other kinds get the same wait, so a catalogue
        // that is still open here was meant to stay open.
        advance(50);
        settle();
        EXPECT_EQ(host->moves, row.moves) << row.name;
        EXPECT_EQ(!shown.open(), row.closes) << row.name;
        // Rows that expect the catalogue to stay open close it here, before its window goes out of
        // scope. Testing open() first also keeps a null overlay from being used.
        if (shown.open()) shown.overlay->closeWith(std::nullopt);
    }
}

TEST_F(PagedReaderTest, TwoQuickPdfContentsTapsMoveOnce) {
    auto host = std::make_shared<FakeHost>(ReaderKind::pdf);
    auto toc = std::make_shared<PDFMarkTocController>();
    toc->appendToc({QStringLiteral("One"), 0, 2});
    toc->appendToc({QStringLiteral("Two"), 0, 8});
    Shown shown([&](QWidget* overlay) { return new TocFragment(host, toc, overlay); });
    auto* view = qobject_cast<TocFragment*>(shown.overlay->panelWidget());
    ASSERT_EQ(view->rows().size(), 3) << "two rows and their separator";
    // Starts from a reader at rest, so that the first tap is accepted and any jump found later
    // comes from that tap.
    host->jumping = false;
    tap(view->rows()[0]);
    // Index 1 is the separator, so this is "Two" with page 8. If the tap were accepted, moves
    // would be {2, 8}.
    tap(view->rows()[2]);
    EXPECT_EQ(host->moves, QList<int>{2});
    EXPECT_TRUE(shown.open()) << "closes 50 ms later";
    advance(50);
    settle();
    EXPECT_FALSE(shown.open());
    // The flag has to drop together with the close, or the reader would go on refusing taps.
    EXPECT_FALSE(host->jumping);
}

// The catalogue's contents rows once the reader's outline is read (a second after it is asked).
TocFragment& shownContents(QWidget& page, QWidget* contentsButton, int rows, iw::test::FakeClock& clock) {
    // The helper serves both readers, so the button comes from the caller: the epub page offers it
    // directly, the pdf page by its object name.
    QTest::mouseClick(contentsButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    clock.advance(std::chrono::seconds(1));
    auto* overlay = page.findChild<ui::CatalogOverlay*>();
    // Checked with EXPECT because gtest allows ASSERT only in functions that return void, and this
    // one returns the fragment.
    EXPECT_NE(overlay, nullptr);
    auto* panel = qobject_cast<ReaderCatalogPanel*>(overlay->panelWidget());
    // Separators stand between entries, so n entries give 2n - 1 rows: 2 entries make 3 rows and 3
    // entries make 5.
    EXPECT_TRUE(iw::test::waitUntil([&] { return panel->toc()->rows().size() == 2 * rows - 1; })) << "rows and separators";
    return *panel->toc();
}

TEST_F(ReaderScreenTest, AContentsTapMovesThePdfAndClosesTheCatalogue50msLater) {
    const QString pdf = file("five.pdf");
    iw::test::PdfBuilder five;
    for (int i = 1; i <= 5; ++i) five.page(612, kPageHeight).textLine(72, 700, 14, "Page " + std::to_string(i));
    // Outline targets count pages from 0, so "Fourth" points at index 3, which is the current page
    // expected after the tap.
    five.outlineEntry("Start", 0).outlineEntry("Fourth", 3).write(pdf.toStdString());
    openScreen(pdf, 0, QSize(1000, 800));
    TocFragment& contents = shownContents(*page, page->findChild<QToolButton*>(QStringLiteral("ic_toc")), 2, clock);
    QPointer<ui::CatalogOverlay> overlay(ui::CatalogOverlay::of(&contents));
    // Row 0 is "Start", row 1 the separator and row 2 "Fourth".
    tap(contents.rows()[2]);
    waitLoaded();
    EXPECT_EQ(reader().currentPage(), 3);
    // 49 ms and then 1 ms enclose the 50 ms delay: the catalogue must still be open before the
    // last millisecond and closed after it.
    advance(49);
    settle();
    EXPECT_TRUE(overlay && !overlay->isClosed()) << "the rows rebuilt for the new page keep the catalogue";
    advance(1);
    settle();
    EXPECT_TRUE(!overlay || overlay->isClosed());
    EXPECT_FALSE(reader().isJumping());
}

TEST_F(PagedReaderTest, AContentsTapMovesTheBookAndClosesTheCatalogue) {
    epub::EPubBinding().dependencies();
    epub::EPubPage page(writeBook("contents.epub", 3), 0);
    page.resize(1000, 800);
    page.show();
    ASSERT_TRUE(shown(page.readerLogic()));
    TocFragment& contents = shownContents(page, page.contentsButton(), 3, clock);
    QPointer<ui::CatalogOverlay> overlay(ui::CatalogOverlay::of(&contents));
    // Read from the controller because the page on which a chapter starts depends on how the book
    // is laid out. It is taken before the tap, so the move cannot influence it.
    const int third = epub::EPUBMarkTocController::get()->tocList()[2].page;
    // The book opens at page 0, so a target of 0 could not show that the tap moved anything.
    ASSERT_GT(third, 0);
    // With separators at the odd indexes, the third entry is row 2 * 2 = 4.
    tap(contents.rows()[4]);
    ASSERT_TRUE(iw::test::waitUntil([&] { return !overlay || overlay->isClosed(); }));
    EXPECT_EQ(page.readerLogic().currentPage(), third);
    EXPECT_TRUE(shown(page.readerLogic()));
    advance(5000);  // the annotations' wait ends with the panels
    settle();
    DependencyRegistry::instance().remove<epub::EPubLogic>();
}

TEST_F(ReaderScreenTest, ThePdfKeywordOrderIsKeptForTheNextReader) {
    const QString pdf = file("order.pdf");
    writeReaderPdf(pdf.toStdString());
    openScreen(pdf, 0, QSize(1000, 800));
    EXPECT_TRUE(reader().sortByPage());
    {
        // The dialog is given nothing but its parent, so it has to find the open reader by itself.
        // The block destroys the window before the screen is closed below.
        Shown shown([](QWidget* overlay) { return new pdf::WindowsCatalogDialog(overlay); });
        auto* panel = qobject_cast<ReaderCatalogPanel*>(shown.overlay->panelWidget());
        // False chooses the keyword order. The open reader must change at once, and the stored
        // preference must reach the reader opened afterwards.
        panel->keywords()->_handleRadioClick(false);
        EXPECT_FALSE(reader().sortByPage());
        shown.overlay->closeWith(std::nullopt);
    }
    advance(1000);  // the contents' wait ends with the panels
    settle();
    closeScreen();
    // Opens the same file in a new screen, so the order can no longer come from the reader that
    // was changed.
    openScreen(pdf, 0, QSize(1000, 800));
    EXPECT_FALSE(reader().sortByPage()) << "from the shared preference \"sortByPage\"";
}

}  // namespace
}  // namespace iw::document::test
