// The search page offscreen: whether a search may start, the highlighting, the texts at a
// row's end, and the page over a sync world: kinds per type, the summary, the bars, and a
// five-star hit opening at its page.

#include "search_fixture.h"
#include "test_support/qt_printers.h"

#include "file_explorer/drop_popup_button.h"
#include "file_explorer/search/search_page.h"
#include "file_explorer/search/search_texts.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace iw::file_explorer::test {
namespace {

TEST(SearchTexts, WhenASearchMayStart) {
    struct Row {
        int type;
        QString input;
        std::optional<QString> ext;
        bool can;
    };
    // The rows pair type, text and kind. A name search wants text or a kind, a keyword or star
    // search may start with neither text nor, for keywords, a kind, and the two text types want
    // text, so byTextBox with just "PDF" is refused. Type 7 is refused even with text.
    const Row rows[] = {
        {byName, "", {}, false}, {byName, "a", {}, true},      {byName, "", "PDF", true},    {byKeyword, "", {}, true},
        {byStar, "", "NOTE", true}, {byText, "", {}, false},   {byText, "x", {}, true},      {byTextBox, "", "PDF", false},
        {byTextBox, "x", {}, true}, {7, "x", {}, false},
    };
    for (const Row& row : rows) EXPECT_EQ(canSearch(row.type, row.input, row.ext), row.can) << row.type << row.input.toStdString();
}

TEST(SearchTexts, HighlightingIgnoresCaseOnTheOriginalText) {
    EXPECT_EQ(highLightText("plain", ""), (QList<TextSpan>{{"plain", false}})) << "an empty query ends";
    QStringList bold;
    // The capital İ is one code unit but becomes two when lower-cased. The x sits at index 9 of
    // the original and at 10 of a lower-cased copy, so an offset taken from the copy would miss
    // it.
    for (const TextSpan& span : highLightText(QStringLiteral("İstanbul x"), "X"))
        if (span.bold) bold << span.text;
    EXPECT_EQ(bold, QStringList{"x"});
    // The bold spans carry the text's own spelling, "notes", not the query's "NOTES". A match at
    // the very end is still followed by an empty plain span.
    EXPECT_EQ(highLightText("Team notes, notes", "NOTES"),
              (QList<TextSpan>{{"Team ", false}, {"notes", true}, {", ", false}, {"notes", true}, {"", false}}));

    // A recognition hit brings its own ranges instead of a query. The pair {6, 11} is a start and
    // an exclusive end: units 6 to 10 are "world", and the "!" at 11 stays plain.
    SearchResult recognised{.kind = SearchResult::Kind::recognition, .file = SFile::fromPath("/s/Note/a.note"), .page = 1};
    recognised.pageResult = PageResult{{}, {{6, 11}}, "hello world!"};
    EXPECT_EQ(highLightKey(recognised), (QList<TextSpan>{{"hello ", false}, {"world", true}, {"!", false}}));
}

TEST(SearchTexts, RowEndsAndPages) {
    const FileEntity note = SFile::fromPath("/s/Note/a.note");
    const FileEntity pdf = SFile::fromPath("/s/Document/b.pdf");
    const SearchResult first{.kind = SearchResult::Kind::keyword, .file = note, .page = 2, .keyword = "ab", .serial = 1};
    const SearchResult second{.kind = SearchResult::Kind::keyword, .file = note, .page = 3, .keyword = "c", .serial = 2};
    const std::vector<SearchResult> group{first, second};
    // With a group the keywords of its hits are joined by a comma, here "ab,c", and a zero-width
    // joiner stands between every two neighbouring characters.
    EXPECT_EQ(otherData(first, &group, true), QString::fromUtf16(u"a\u200Db\u200D,\u200Dc"));
    // Without a group the row speaks for its one hit: page number, three spaces, keyword.
    EXPECT_EQ(otherData(first, nullptr, false),
              iw::trArgs("file_explorer_search_page_no", {"2"}) + "   " + iw::trArgs("file_explorer_search_keyword_result", {"ab"}));
    const SearchResult star{.kind = SearchResult::Kind::star, .file = pdf, .page = 3};
    const std::vector<SearchResult> stars{star, star};
    EXPECT_EQ(otherData(star, &stars, true), iw::trArgs("file_explorer_search_star_data_count", {"2"}));
    EXPECT_EQ(openPage(star), 2) << "a document counts its pages from 0";
    // A note keeps its page number, 3 stays 3, while the PDF above turns 3 into 2. A name hit
    // points at no page and gives nullopt.
    EXPECT_EQ(openPage(SearchResult{.kind = SearchResult::Kind::star, .file = note, .page = 3}), 3);
    EXPECT_EQ(openPage(SearchResult{.kind = SearchResult::Kind::name, .file = note}), std::nullopt);
    EXPECT_EQ(groupResults(group, "page").size(), 2u) << "every keyword hit alone";
    // Both hits lie in the same note, so grouping by file folds them into one group.
    EXPECT_EQ(groupResults(group, "file").size(), 1u);
}

class SearchPageTest : public SearchWorld {
protected:
    void SetUp() override {
        SearchWorld::SetUp();
        // The handler notes the route name and answers with an empty value, so a click on a result
        // opens nothing and the test can read where it would have gone.
        routing::installPageNavigation({.push = {},
                                        .close = {},
                                        .pushForResult = [this](int, const QString& name, const QVariant&) -> QCoro::Task<QVariant> {
                                            pushed << name;
                                            co_return QVariant();
                                        },
                                        .currentRoute = [](int) { return QStringLiteral("/searchPage"); }});
    }
    // The page goes first, while the logic, the navigation and the world it was built on still
    // stand. The navigation is then reset because its handler holds this fixture's pointer, which
    // must not outlive the test.
    void TearDown() override {
        page.reset();
        // The logic sits in a process-wide registry; taking it out keeps its state from reaching
        // the next test.
        if (DependencyRegistry::instance().isRegistered<SearchLogic>()) DependencyRegistry::instance().remove<SearchLogic>();
        routing::installPageNavigation({});
        SearchWorld::TearDown();
    }
    QStringList enabledKinds() const {
        QStringList kinds;
        // Button 0 stands for no kind chosen, so the list of kinds starts at button 1.
        for (QPushButton* button : page->kindButtons().mid(1))
            if (button->isEnabled()) kinds << button->text();
        return kinds;
    }
    void choose(int type) {
        // The box index doubles as the search type. setCurrentIndex does not emit activated, which
        // Qt keeps for a user's choice, so the signal is sent by hand.
        page->typeBox()->setCurrentIndex(type);
        emit page->typeBox()->activated(type);
    }

    std::unique_ptr<SearchPage> page;
    QStringList pushed;
};

TEST_F(SearchPageTest, KindsSummaryBarsAndAStarOpeningAtItsPage) {
    page = std::make_unique<SearchPage>();
    page->logic().onReady();
    page->resize(900, 700);
    // The isVisible checks below need a shown window, since a child of a hidden parent never
    // counts as visible.
    page->show();
    EXPECT_FALSE(page->searchButton()->isEnabled()) << "a name search wants text or a kind";
    EXPECT_EQ(enabledKinds(), searchKinds());
    QTest::mouseClick(page->kindButtons()[3], Qt::LeftButton);  // PDF
    EXPECT_TRUE(page->searchButton()->isEnabled());
    EXPECT_TRUE(page->kindButtons()[3]->property("selected").toBool());

    choose(byStar);
    EXPECT_EQ(enabledKinds(), contentKinds());
    EXPECT_TRUE(page->kindButtons()[0]->property("selected").toBool()) << "a type change clears the kind";
    EXPECT_FALSE(page->summary()->isVisible());
    QTest::mouseClick(page->searchButton(), Qt::LeftButton);
    // The search runs on after the click, so the summary and bars are read once the logic reports
    // it has ended.
    ASSERT_TRUE(waitFor([&] { return !page->logic().isSearching(); }));
    EXPECT_TRUE(page->summary()->isVisible());
    EXPECT_EQ(page->summary()->text(), iw::trParams("file_explorer_search_result_hint", {{"files", "4"}, {"result", "2"}}));
    EXPECT_TRUE(page->sortBar()->isVisible());
    EXPECT_TRUE(page->groupButton()->isVisible());
    EXPECT_EQ(page->sortButton()->text(), iw::tr("file_explorer_file_order_name"));
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The result is not checked here, so the picture is taken even if the rows fail to come; the
    // assertion after it reports the count.
    settleUntil([&] { return page->rows().size() == 2; });
    EXPECT_TRUE(page->grab().save(folder + QStringLiteral("/search_page.png")));

    ASSERT_EQ(page->rows().size(), 2);
    for (QWidget* row : page->rows()) QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitFor([&] { return pushed.size() == 2; }));
    // The two openings may arrive in either order. Sorting puts "/doc_pdfView" before
    // "/noteMainView", so the indices below are fixed.
    pushed.sort();
    // Both hits are on page 3: the PDF's route carries 2, as it counts from 0, and the note's
    // carries 3.
    EXPECT_TRUE(pushed[0].startsWith("/doc_pdfView") && pushed[0].contains("lastPageCache=2")) << pushed[0].toStdString();
    EXPECT_TRUE(pushed[1].startsWith("/noteMainView") && pushed[1].contains("pageNum=3")) << pushed[1].toStdString();

    choose(byTextBox);
    EXPECT_FALSE(page->sortBar()->isVisible());
    EXPECT_FALSE(page->summary()->isVisible()) << "no results after a type change";
}

}  // namespace
}  // namespace iw::file_explorer::test
