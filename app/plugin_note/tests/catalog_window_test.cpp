// The catalog of a note window as a user meets it, over the real library: the note bar's button
// opens it, a title row jumps to its page, the keyword and five-star tabs show the note's marks,
// and the next note opened gets its own lists.

#include "centre_click.h"
#include "note_window_fixture.h"

#include <plugin_note/activity/controllers/catalog_controllers.h>
#include <plugin_note/activity/dialogs/dialog_utils.h>
#include <plugin_note/activity/dialogs/windows_catalog_dialog.h>
#include <plugin_note/activity/fragments/five_star_fragment.h>
#include <plugin_note/activity/fragments/keyword_fragment.h>
#include <plugin_note/activity/fragments/title_fragment.h>
#include <plugin_note/activity/utils/sort_utils.h>
#include <plugin_note/activity/widgets/five_star_item_widget.h>
#include <plugin_note/activity/widgets/title_item_widget.h>
#include <plugin_note/injection.h>

#include <file_explorer/file_routes.h>

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace iw::plugin_note {
namespace {

using test_window::NoteWindowFixture;

// Runs the catalog against a note window whose controllers are rebuilt over the fixture's
// repository. SetUp puts the replacements in the registry before a test opens a note, openCatalog
// clicks the note bar's button and waits until the three lists have loaded, and the tests then
// compare rows, headings and cells with the marks they planned. TearDown closes a dialog that is
// still open before it drops the catalog controllers.
class CatalogWindowTest : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        // The locator gets the fixture's repository, so code that looks it up there works on the
        // same notes as the controllers built below.
        note::injection::locator().remove<note::NoteRepository>();
        note::injection::locator().put<note::NoteRepository>(repository);
        auto& registry = DependencyRegistry::instance();
        registry.remove<NoteBarController>();
        registry.remove<NotePageShowController>();
        registry.remove<NoteController>();
        NoteNeighbours real = neighbours();
        // Set before the neighbours are handed on, because both the note controller and the page
        // controller take them.
        real.catalog = makeCatalogCleanUp();
        note = registry.put(std::make_shared<NoteController>(repository, real));
        pageShow = registry.put(std::make_shared<NotePageShowController>(repository, std::make_shared<test_window::NoDatabase>(), real));
        // Built last, since it takes the page controller made on the line before.
        registry.put(std::make_shared<NoteBarController>(repository, pageShow));
    }
    void TearDown() override {
        if (CatalogDialog* dialog = shownCatalog()) dialog->closeWith(std::nullopt);
        settle();
        dropCatalogControllers();
        note::injection::locator().remove<note::NoteRepository>();
        NoteWindowFixture::TearDown();
    }
    QString writePlanned(const QString& name, const test::PagedNotePlan& plan) {
        const QString file = path(name.toStdString());
        test::buildPagedNote(plan).file.writeFile(file.toStdString());
        return file;
    }
    // The page is checked first because TearDown calls this too, whether or not a window was
    // opened.
    CatalogDialog* shownCatalog() const { return page ? CatalogDialog::of(page->findChild<WindowsCatalogDialog*>()) : nullptr; }
    // A visible dialog is not enough, as titles, keywords and five-stars each have their own
    // loading flag. The dialog is tested first, so the controllers are read only once it exists.
    CatalogDialog* openCatalog() {
        page->findChild<QToolButton*>(QStringLiteral("ic_toc"))->click();
        waitUntil([this] { return shownCatalog() && !TitleController::get()->state.isLoading &&
                                  !KeywordController::get()->state.isLoading && !FiveStarController::get()->state.isLoading; });
        settle();
        return shownCatalog();
    }
    // Keeps the order of the rows, so a comparison checks their sorting as well as their pages.
    static QStringList pagesOf(const QList<TitleItemWidget*>& rows) {
        QStringList pages;
        for (const TitleItemWidget* row : rows) pages.append(QString::number(row->title().page));
        return pages;
    }
};

TEST_F(CatalogWindowTest, TheCatalogButtonListsTheNotesMarksAndARowJumpsToItsPage) {
    test::PagedNotePlan plan;
    plan.pages.resize(12);
    // Page numbers count from 1 and the plan's list from 0: page 5 is pages[4].
    for (const int titled : {2, 5, 9}) plan.pages[titled - 1].titles = 1;
    // "wren" stands on pages 1 and 8, so four marks must give three headings.
    plan.pages[0].keywords = {"wren"};
    plan.pages[3].keywords = {"Apple", "kestrel"};
    plan.pages[7].keywords = {"wren"};
    plan.pages[5].fiveStar = true;
    plan.pages[10].fiveStar = true;
    open(file_explorer::getOpenFileRoute(writePlanned(QStringLiteral("Twelve.note"), plan), {}, 0));

    CatalogDialog* catalog = openCatalog();
    ASSERT_NE(catalog, nullptr);
    const QList<TitleItemWidget*> rows = catalog->panel()->titles()->rows();
    EXPECT_EQ(pagesOf(rows), (QStringList{"2", "5", "9"}));
    // The second row belongs to page 5, hence "5/12" in the page bar. The jump also closes the
    // catalog, which is why it is opened anew below.
    click(rows[1]);
    waitUntil([this] { return page->pageBar()->text() == QStringLiteral("5/12"); });
    settle();
    EXPECT_EQ(shownCatalog(), nullptr);

    catalog = openCatalog();
    catalog->panel()->selectTab(1);
    KeywordFragment* keywords = catalog->panel()->keywords();
    keywords->sortButton(KeywordFragment::byKeyword)->click();
    settle();
    QStringList ordered{"wren", "Apple", "kestrel"};
    // The expected order comes from compareKeyword and is not written out, so the test holds
    // whichever way that function ranks capitals.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QString& a, const QString& b) { return sort_utils::compareKeyword(a, b) < 0; });
    EXPECT_EQ(keywords->headings(), ordered);
    catalog->panel()->selectTab(2);
    const QList<FiveStarItemWidget*> cells = catalog->panel()->fiveStars()->cells();
    ASSERT_EQ(cells.size(), 2);
    // QFileInfo gives size 0 for a missing file, so this checks both that the icon exists and that
    // it has content.
    for (const FiveStarItemWidget* cell : cells) EXPECT_GT(QFileInfo(cell->star().iconPath).size(), 0);
    EXPECT_EQ(cells[1]->star().page, 11);
}

TEST_F(CatalogWindowTest, AnotherNoteOpenedListsItsOwnTitles) {
    test::PagedNotePlan first;
    first.pages.resize(3);
    first.pages[1].titles = 1;
    open(file_explorer::getOpenFileRoute(writePlanned(QStringLiteral("First.note"), first), {}, 0));
    CatalogDialog* catalog = openCatalog();
    EXPECT_EQ(pagesOf(catalog->panel()->titles()->rows()), QStringList{"2"});
    // Closed before the second note opens, so the later openCatalog cannot return the first note's
    // dialog.
    catalog->closeWith(std::nullopt);
    settle();

    test::PagedNotePlan second;
    second.pages.resize(4);
    second.pages[3].titles = 1;
    // The titles are on pages 3 and 4, so a row left over from the first note, page 2, would show
    // in the comparison.
    second.pages[2].titles = 1;
    NoteController::OpenArguments next;
    next.notePath = writePlanned(QStringLiteral("Second.note"), second);
    // Opens the second note through the same controller and window, the case in which lists of the
    // first note could linger.
    test::runTask(note->openNote(std::move(next)));
    drain();
    catalog = openCatalog();
    EXPECT_EQ(pagesOf(catalog->panel()->titles()->rows()), (QStringList{"3", "4"}));
}

}  // namespace
}  // namespace iw::plugin_note
