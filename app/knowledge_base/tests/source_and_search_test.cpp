// The source tab over the real store (the panel's types, counts and files, the choices it hands
// the home, the sort button of each scope) and the knowledge search (highlights, results, taps).

#include "knowledge_base/components/drop_popup_button.h"
#include "knowledge_base/core/services/sort_preferences_service.h"
#include "knowledge_base/module/category/category_page.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_page.h"
#include "knowledge_base/module/search/search_page.h"
#include "knowledge_base/module/search/search_result_tile.h"
#include "knowledge_base/module/source/custom_expansion_tile.h"
#include "knowledge_base/module/source/sort_button_widget.h"
#include "knowledge_base/module/source/source_page.h"
#include "knowledge_base/module/source/source_type_list_page.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "lib_base/ui/ui_theme.h"

#include "knowledge_screens_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace iw::knowledge_base::test {
namespace {

using namespace std::chrono_literals;

// Shows pages inside the fixture's window and reads them back as plain string lists, so that a
// test can compare a whole panel or list in one expression. Store changes reach the pages later,
// which is why the tests wrap these reads in until.
class SourceSearchTest : public KnowledgeWindowTest {
protected:
    void TearDown() override {
        // Open menus go first, then the pages, and the base's TearDown runs last so that the pages
        // do not outlive what it takes down.
        for (ui::PopupMenuRoute* menu : window.findChildren<ui::PopupMenuRoute*>()) menu->close();
        qDeleteAll(pages);
        // TheSearchPage installs a push handler that refers to a local list of its own; it must
        // not stay installed once that test has returned.
        routing::installPageNavigation({});
        KnowledgeWindowTest::TearDown();
    }
    // The page becomes a child of the window and is also listed in pages, through which TearDown
    // deletes it; a test must not delete it itself.
    template <class Page, class... Arguments>
    Page* show(Arguments&&... arguments) {
        auto* page = new Page(std::forward<Arguments>(arguments)..., &window);
        pages << page;
        page->resize(window.size());
        page->show();
        return page;
    }
    db::KnowledgeData addFrom(const QString& path, std::int64_t type, const QString& content = QStringLiteral("excerpt")) {
        // Moves the clock before each entry, so that entries made one after another get different
        // times and "newest first" has a single right answer.
        clock.advance(1s);
        return add(content, {.sourcePath = path}, QString(), type);
    }
    // The panel, row by row: "label count" then the files' names after "|".
    static QStringList shown(const SourceTypeListPage* panel) {
        // A title without a count shows as -1, which keeps it apart from a real 0. A type with
        // three files reads "Documents 3|b|a|a". The casts rely on titles and children all being
        // SourceRow.
        QStringList rows;
        for (const CustomExpansionTile* tile : panel->tiles()) {
            const auto* title = static_cast<const SourceRow*>(tile->title());
            QString row = QStringLiteral("%1 %2").arg(title->text()).arg(title->count().value_or(-1));
            for (const QWidget* child : tile->children()) row += u'|' + static_cast<const SourceRow*>(child)->text();
            rows << row;
        }
        return rows;
    }
    static QStringList contents(const KnowledgeListPage* list) {
        QStringList texts;
        // Gives the entries in the order the list's logic holds them, so comparing the result
        // checks the sorting as well as the selection.
        for (const KnowledgeWithTags& entry : list->logic().knowledgeList.items()) texts << entry.knowledge.content;
        return texts;
    }
    // Opens the sort button's menu and taps its entry at that position.
    void chooseSort(QWidget* scope, int position) {
        // The scope decides which button is used, as two pages in the window can each have one. A
        // failed ASSERT in this helper leaves only the helper; the calling test runs on and fails
        // at its own expectations.
        auto* sort = scope->findChild<_SortButtonWidget*>();
        ASSERT_NE(sort, nullptr);
        QTest::mouseClick(static_cast<DropPopupButton*>(sort->button()), Qt::LeftButton);
        settleFor(400ms);
        ui::PopupMenuRoute* menu = nullptr;
        // Menu routes are searched for in the whole window, and the isOpen test passes over any
        // that are there but closed.
        for (ui::PopupMenuRoute* route : window.findChildren<ui::PopupMenuRoute*>()) {
            if (route->isOpen()) menu = route;
        }
        ASSERT_NE(menu, nullptr);
        // Positions count from 0, so position 4 needs a menu of at least five entries.
        ASSERT_GT(menu->entries().size(), position);
        menu->entries()[position]->handleTap();
        settleFor(400ms);
    }

    // Holds the pages made by show until TearDown deletes them.
    QList<QWidget*> pages;
};

// ---- the source tab

TEST_F(SourceSearchTest, ThePanelFollowsTheStore) {
    auto* source = show<SourcePage>(&home->tabController);
    SourceTypeListPage* panel = source->typeList();
    // Before any entry exists the panel already has its three known types, each with 0; there is
    // no "Unknown" row yet.
    ASSERT_TRUE(until([&] { return shown(panel) == QStringList{"Documents 0", "Notes 0", "Created by Me 0"}; })) << shown(panel).join(u',').toStdString();
    EXPECT_EQ(panel->tileOf(1)->backgroundColor(), ui::uiTheme().background) << "the first type is the chosen one";
    EXPECT_FALSE(panel->tileOf(2)->backgroundColor().isValid());
    EXPECT_FALSE(panel->tileOf(4)->chevron()->isVisibleTo(panel->tileOf(4))) << "the user's own entries have no files";
    EXPECT_TRUE(panel->tileOf(1)->chevron()->isVisibleTo(panel->tileOf(1)));

    // Kept for the edit and the delete below. The next entry has the same file name in another
    // folder, so the panel must tell files apart by path although it shows only the name.
    const db::KnowledgeData older = addFrom(QStringLiteral("/books/a.pdf"), 1);
    addFrom(QStringLiteral("/papers/a.pdf"), 1);
    addFrom(QStringLiteral("/books/b.pdf"), 1);
    addFrom(QStringLiteral("/notes/n.note"), 2);
    add(QStringLiteral("mine"));
    // Type 5 is none of the panel's known types, so its row is labelled "Unknown"; the file row
    // takes the last part of the address, "page".
    const db::KnowledgeData web = addFrom(QStringLiteral("https://example.org/page"), 5);
    // The counts and each type's files arrive apart: wait for the last of them.
    const QStringList filled{"Documents 3|b|a|a", "Notes 1|n", "Created by Me 1", "Unknown 1|page"};
    EXPECT_TRUE(until([&] { return shown(panel) == filled; })) << "newest first; two a.pdf, two rows: " << shown(panel).join(u',').toStdString();

    // A newer entry from the older file moves it to the top; its last entry gone, its row goes.
    runTask(repo->updateKnowledge(older.id, {.content = QStringLiteral("edited")}));
    // The edit adds no entry, so the count stays 3. Only the order changes: /books/a.pdf goes from
    // last to first, ahead of b and the a of /papers.
    EXPECT_TRUE(until([&] { return shown(panel)[0] == QStringLiteral("Documents 3|a|b|a"); })) << shown(panel)[0].toStdString();
    // This was the only entry of /books/a.pdf, so the "a" that remains in the panel is the one
    // from /papers.
    runTask(repo->deleteKnowledgeById(older.id));
    runTask(repo->deleteKnowledgeById(web.id));
    EXPECT_TRUE(until([&] { return shown(panel) == QStringList{"Documents 2|b|a", "Notes 1|n", "Created by Me 1", "Unknown 0"}; }))
        << shown(panel).join(u',').toStdString() << " — an unknown type stays, with 0";
}

TEST_F(SourceSearchTest, ChoicesInThePanelAndEditMode) {
    addFrom(QStringLiteral("/books/a.pdf"), 1, QStringLiteral("from a"));
    add(QStringLiteral("mine"));
    auto* source = show<SourcePage>(&home->tabController);
    SourceTypeListPage* panel = source->typeList();
    // The file rows arrive after the page is shown, and children()[0] below needs one to be there.
    ASSERT_TRUE(until([&] { return panel->tileOf(1)->children().size() == 1; }));

    auto* file = static_cast<SourceRow*>(panel->tileOf(1)->children()[0]);
    QTest::mouseClick(file, Qt::LeftButton);
    // The selection is the full path, not the shown name, which two files can share.
    EXPECT_EQ(home->selectedDocument.value(), QStringLiteral("/books/a.pdf"));
    ASSERT_TRUE(until([&] { return contents(source->entryList()) == QStringList{"from a"}; }));
    EXPECT_TRUE(static_cast<SourceRow*>(panel->tileOf(1)->children()[0])->isSelected());
    EXPECT_FALSE(panel->tileOf(1)->backgroundColor().isValid()) << "a chosen file, not its type";

    struct Row {
        const char* name;
        std::int64_t type;
        bool file;  // the type's first file, else its header
        bool editingAfter;
        QStringList listed;
    };
    // The order matters: the first row leaves edit mode on, and the second starts from that state
    // and ends it.
    const Row rows[] = {
        {"a file keeps edit mode", 1, true, true, {"from a"}},
        {"a type header ends it", 4, false, false, {"mine"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // toggleEditing flips the state, so calling it without this check would switch edit mode
        // off at the start of the second row.
        if (!home->isEditing.value()) home->toggleEditing();
        settleFor(20ms);
        EXPECT_FALSE(source->header()->isVisible()) << "no header in edit mode";
        CustomExpansionTile* tile = panel->tileOf(row.type);
        // Children are the type's file rows and the title is its header; a click on the one
        // chooses a file, on the other the whole type.
        QTest::mouseClick(row.file ? tile->children()[0] : tile->title(), Qt::LeftButton);
        EXPECT_EQ(home->isEditing.value(), row.editingAfter);
        EXPECT_EQ(home->selectedSourceType.value().sourceType, row.type);
        EXPECT_TRUE(until([&] { return contents(source->entryList()) == row.listed; })) << contents(source->entryList()).join(u',').toStdString();
    }
    settleFor(20ms);
    // The type header clicked last ended edit mode, so the header is back. Type 4 is still
    // selected, which is what the button checked next depends on.
    EXPECT_TRUE(source->header()->isVisible());
    EXPECT_NE(source->header()->findChild<QWidget*>(QStringLiteral("newKnowledgeButton")), nullptr) << "the user's own entries can be added to";
}

TEST_F(SourceSearchTest, EachScopeSortsByItsOwnSettingsAndTheCategoryListFollows) {
    const TimePoint start = clock.now();
    // sourcePage counts from 0, so "2" is page 3. The later page is added first, which means that
    // the order expected below cannot come from the order of adding.
    add(QStringLiteral("page 3"), {.sourcePage = QStringLiteral("2"), .sourcePath = QStringLiteral("/b.pdf")}, QString(), 1);
    add(QStringLiteral("page 1"), {.sourcePage = QStringLiteral("0"), .sourcePath = QStringLiteral("/b.pdf")}, QString(), 1);
    // The two times pull in opposite directions: this entry was changed at 5s against 2s but
    // created at 0s against 1s. Whichever of the two a list sorts by, the entry in front tells.
    add(QStringLiteral("made first, changed last"), {.creationTime = start, .lastModifiedTime = start + 5s});
    add(QStringLiteral("made last, changed first"), {.creationTime = start + 1s, .lastModifiedTime = start + 2s});
    auto* category = show<CategoryPage>(&home->tabController);
    auto* source = show<SourcePage>(&home->tabController);
    home->selectDocument(QStringLiteral("/b.pdf"));
    // Choosing a document puts its list into page order, ascending until told otherwise.
    ASSERT_TRUE(until([&] { return contents(source->entryList()) == QStringList{"page 1", "page 3"}; }));
    EXPECT_EQ(static_cast<DropPopupButton*>(source->header()->findChild<_SortButtonWidget*>()->button())->label()->text(), QStringLiteral("Page order"));

    chooseSort(source->header(), 4);  // descending
    // The choice must be stored as well as shown; the list itself is checked on the next line.
    EXPECT_EQ(SortPreferencesService::instance().getPageSortOrder(), 2);
    EXPECT_TRUE(until([&] { return contents(source->entryList()) == QStringList{"page 3", "page 1"}; }));

    // Leaves the document for type 4, and the same header now offers the sorting for entries in
    // place of the page order.
    home->changeSourceType(SourceTypeCount::fromSourceType(4));
    // entryList can still be null, so it is tested before its contents are read. Four is every
    // entry made above, the two pages included.
    ASSERT_TRUE(until([&] { return category->entryList() && contents(category->entryList()).size() == 4; }));
    EXPECT_EQ(contents(category->entryList()).front(), QStringLiteral("made first, changed last"));
    // The choice is made on the source page while the change is awaited in the category page, so
    // the setting has to travel between the two.
    chooseSort(source->header(), 1);  // by creation time
    EXPECT_EQ(SortPreferencesService::instance().getSortType(), 2);
    EXPECT_TRUE(until([&] { return contents(category->entryList()).front() == QStringLiteral("made last, changed first"); }))
        << "the category tab's list sorts by the same settings";
    // The button's own value has to follow too, not just the stored setting and the list.
    EXPECT_EQ(source->header()->findChild<_SortButtonWidget*>()->values().sortType.value(), 2);
}

TEST_F(SourceSearchTest, TheSourceTabGrab) {
    // One name is too long for a narrow row and one is short, so the saved picture shows both
    // cases.
    for (const char* path : {"/books/Reading notes on a long journey through the mountains.pdf", "/books/b.pdf"}) {
        addFrom(QString::fromLatin1(path), 1, QStringLiteral("An excerpt of %1, long enough to wrap over a line or two of its tile.").arg(QString::fromLatin1(path)));
    }
    addFrom(QStringLiteral("/notes/Meeting.note"), 2);
    // No document is chosen, so the list shows all of the first type: the two excerpts without the
    // note, which is why two entries are awaited below.
    home->selectDocument(std::nullopt);
    auto* source = show<SourcePage>(&home->tabController);
    ASSERT_TRUE(until([&] { return source->typeList()->tileOf(1)->children().size() == 2 && contents(source->entryList()).size() == 2; }));
    EXPECT_FALSE(source->typeList()->tileOf(1)->isExpanded()) << "only the type of a chosen file starts expanded";
    // The chevron opens the tile; a click on the title would choose the type instead.
    QTest::mouseClick(source->typeList()->tileOf(1)->chevron(), Qt::LeftButton);
    EXPECT_TRUE(source->typeList()->tileOf(1)->isExpanded());
    EXPECT_TRUE(source->typeList()->tileOf(1)->showsChildren());
    // Files come newest first, so index 1 is the one added first, with the long name. Choosing it
    // cuts the list from two entries to one.
    QTest::mouseClick(source->typeList()->tileOf(1)->children()[1], Qt::LeftButton);
    ASSERT_TRUE(until([&] { return contents(source->entryList()).size() == 1; }));
    QTest::qWait(250);  // the children's fade
    settleFor(50ms);
    saveGrab(source, QStringLiteral("knowledge_source_tab"));
}

// ---- the search page

TEST(SearchHighlights, MatchesAreBoldInTheContentAsStored) {
    // Each piece is a stretch of the content with a flag for bold. Put together, the pieces give
    // the content back unchanged: "Ab", "c ", "aB", "d" make "Abc aBd".
    struct Row {
        const char* name;
        QString content;
        QString key;
        std::vector<HighlightPiece> pieces;
    };
    const Row rows[] = {
        {"either case", QStringLiteral("Abc aBd"), QStringLiteral("ab"), {{"Ab", true}, {"c ", false}, {"aB", true}, {"d", false}}},
        {"no overlaps", QStringLiteral("aaaa"), QStringLiteral("aa"), {{"aa", true}, {"aa", true}}},
        {"no key", QStringLiteral("text"), QString(), {{"text", false}}},
        {"no match", QStringLiteral("text"), QStringLiteral("x y"), {{"text", false}}},
        // Lower case makes "İ" two units long; the match still lands on the stored text.
        {"a letter longer in lower case", QStringLiteral("İstanbul ist"), QStringLiteral("ist"), {{"İstanbul ", false}, {"ist", true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Comparing all pieces at once also catches a wrong split, such as one "aaaa" where two
        // "aa" are expected.
        EXPECT_EQ(SearchPage::_buildHighlightedText(row.content, row.key), row.pieces);
    }
}

TEST_F(SourceSearchTest, TheSearchPage) {
    QStringList pushed;
    // Records each push as navigator number and route in place of opening a page, so the tap at
    // the end can be checked as text.
    routing::installPageNavigation({.push = [&pushed](int navigator, const QString& name, const QVariant&) { pushed << QStringLiteral("%1 %2").arg(navigator).arg(name); },
                                    .close = {}});
    const db::KnowledgeData first = add(QStringLiteral("First excerpt"), {.metadata = QStringLiteral("{}"), .sourcePage = QStringLiteral("0"), .sourcePath = QStringLiteral("/d/book.pdf")},
                                        QString(), 1);
    // Makes the second entry newer, which the expected "newest first" order relies on.
    clock.advance(1s);
    add(QStringLiteral("Second, with a first word"), {.commentStr = QStringLiteral("c")});
    auto* search = show<SearchPage>();
    // Searches the way a user does, with the Return key; performSearch is called directly only
    // near the end.
    auto submit = [&](const QString& key) {
        search->field()->setText(key);
        QTest::keyClick(search->field(), Qt::Key_Return);
    };
    // Reads the tiles on the page rather than the logic's results, so their order on the screen is
    // checked too.
    auto results = [&] {
        QStringList texts;
        for (QWidget* tile : search->tiles()) texts << static_cast<SearchResultTile*>(tile)->entry().content;
        return texts;
    };
    EXPECT_FALSE(search->emptyHint()->isVisible()) << "nothing before the first search";

    struct Step {
        const char* name;
        std::function<void()> before;
        QString key;
        QStringList found;
    };
    // The steps build on each other: the third changes an entry while the two results of the
    // second are still showing.
    const Step steps[] = {
        {"an empty key finds nothing", {}, QString(), {}},
        {"newest first", {}, QStringLiteral("first"), {"Second, with a first word", "First excerpt"}},
        {"a change elsewhere shows at the next search", [&] { runTask(repo->updateKnowledge(first.id, {.content = QStringLiteral("Changed")})); }, QStringLiteral("first"),
         {"Second, with a first word"}},
        {"no match", {}, QStringLiteral("nothing like it"), {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.before) {
            step.before();
            settleFor(50ms);
            // "Changed" no longer matches "first", yet both old tiles must stay until the next
            // search is submitted.
            EXPECT_EQ(results().size(), 2) << "the results do not follow the store";
        }
        submit(step.key);
        // There are no tiles before the first search either, so an empty list alone would let the
        // first step pass at once; results must also have been set.
        EXPECT_TRUE(until([&] { return search->logic().results.value() && results() == step.found; })) << results().join(u',').toStdString();
        // The hint shows exactly when a finished search found nothing, which includes the search
        // for an empty key.
        EXPECT_EQ(search->emptyHint()->isVisible(), step.found.isEmpty());
        EXPECT_EQ(search->emptyHint()->text(), QStringLiteral("No results"));
    }

    // Lets the entry match "first" again. The last step left no tiles, so the two awaited below
    // can only come from the new search.
    runTask(repo->updateKnowledge(first.id, {.content = QStringLiteral("First again")}));
    search->field()->setText(QStringLiteral("first"));
    search->performSearch();
    ASSERT_TRUE(until([&] { return results().size() == 2; }));
    // Index 1 is the entry with a source file. Index 0 is the user's own entry without a path, so
    // both its file name and its page text must be empty.
    auto* found = static_cast<SearchResultTile*>(search->tiles()[1]);
    EXPECT_EQ(found->fileName(), QStringLiteral("book.pdf"));
    EXPECT_EQ(found->pageText(), QStringLiteral("Page 1")) << "source page 0 is the first page";
    auto* own = static_cast<SearchResultTile*>(search->tiles()[0]);
    EXPECT_EQ(own->fileName(), QString());
    EXPECT_EQ(own->pageText(), QString());
    QTest::mouseClick(found, Qt::LeftButton);
    // Comparing the whole list also proves that the tap pushed just one page. The leading 0 is the
    // navigator number, and the route carries the id of the tapped entry.
    EXPECT_EQ(pushed, QStringList{QStringLiteral("0 /knowledge_base/knowledge_detail?initId=%1").arg(first.id)});
    settleFor(50ms);
    saveGrab(search, QStringLiteral("knowledge_search_results"));
}

}  // namespace
}  // namespace iw::knowledge_base::test
