// The note-select page over a sync world: its root is the sync folder, a folder opens in it,
// back goes up and closes at the root, and a note replaces the page by its second view.

#include "browser_fixture.h"
#include "test_support/qt_printers.h"

#include "file_explorer/control_back_button.h"
#include "file_explorer/file_container.h"
#include "file_explorer/list_file_widget.h"
#include "file_explorer/note_select_page.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"

#include <QTest>
#include <QToolButton>

namespace iw::file_explorer::test {
namespace {

// Drives the page by mouse clicks and watches it from two sides: the rows and path it shows, and
// the navigation calls it makes. Those calls land in recorders that change just the fixture's own
// fields, so the page stays alive after it has been "replaced" or "closed" and one test can go on
// clicking. The page is created by the test after the recorders are installed.
class NoteSelectTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        write(QStringLiteral("Note/Work/A.note"));
        // replaceRoute writes the same field that currentRoute reads, so after a replacement the
        // page sees its new route as the current one.
        routing::installPageNavigation({.push = {},
                                        .close = [this](QWidget*, const QVariant&) { ++closed; },
                                        .replaceRoute = [this](int, const QString& name, const QVariant&) { current = name; },
                                        .currentRoute = [this](int) { return current; }});
    }
    void TearDown() override {
        // The page goes first, while the navigation hooks and the sync world it was built on are
        // still there.
        page.reset();
        routing::installPageNavigation({});
        BrowserTest::TearDown();
    }
    ListFileWidget* row(const QString& name) const {
        // findChildren also returns hidden rows, so a row counts when it would be visible within
        // the page. With no match the result is null, which the waits below use to mean "not
        // listed yet".
        for (auto* row : page->container()->findChildren<ListFileWidget*>())
            if (row->entity().name() == name && row->isVisibleTo(page.get())) return row;
        return nullptr;
    }
    QString shownPath() const { return page->logic().controller().currentPath().value_or(QString()); }

    std::unique_ptr<NoteSelectPage> page;
    QString current = QStringLiteral("/noteSelectPage");
    int closed = 0;
};

TEST_F(NoteSelectTest, FoldersOpenInThePageAndANoteReplacesIt) {
    page = std::make_unique<NoteSelectPage>();
    page->resize(800, 600);
    page->show();
    ASSERT_TRUE(waitFor([&] { return row(QStringLiteral("Note")) != nullptr; })) << "the sync folder is the root";
    EXPECT_EQ(shownPath(), root);
    EXPECT_NE(row(QStringLiteral("Document")), nullptr);

    QTest::mouseClick(row(QStringLiteral("Note")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return row(QStringLiteral("Work")) != nullptr; }));
    EXPECT_EQ(shownPath(), disk(QStringLiteral("Note")));
    QTest::mouseClick(row(QStringLiteral("Work")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return row(QStringLiteral("A.note")) != nullptr; }));

    QTest::mouseClick(row(QStringLiteral("A.note")), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return current != QStringLiteral("/noteSelectPage"); }));
    // The route carries the note's full path on disk, not its path relative to the sync folder.
    EXPECT_EQ(current, routing::routeWithQuery(QStringLiteral("/page2_view"), {{QStringLiteral("notePath"), disk(QStringLiteral("Note/Work/A.note"))}}));

    // The page still stands in Note/Work, since the replacement was merely recorded. Two clicks
    // therefore lead to Note and then to the root, and neither may close the page; the third
    // click, made at the root, does.
    for (const QString& up : {disk(QStringLiteral("Note")), root}) {
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        EXPECT_TRUE(settleUntil([&] { return shownPath() == up; }));
        EXPECT_EQ(closed, 0);
    }
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1) << "back at the root closes the page";
}

}  // namespace
}  // namespace iw::file_explorer::test
