// Moving between folders: the breadcrumb fitting rule over a measure callback and its widget,
// the back handling of a page with a file view, and the root-folder list (icons, highlight, the
// delayed tap, drops and held drags on its rows).

#include "browser_fixture.h"
#include "test_support/qt_printers.h"

#include "file_explorer/breadcrumbs.h"
#include "file_explorer/control_back_button.h"
#include "file_explorer/file_drop_region.h"
#include "file_explorer/root_directory_list_widget.h"

#include "lib_base/interface_locale.h"

#include <QDragMoveEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

namespace iw::file_explorer::test {
namespace {

using namespace std::chrono_literals;

// Ten pixels a character.
int measure(const QString& text) { return static_cast<int>(text.size()) * 10; }

// The first and the last crumb stay whatever the width. Crumbs between them give way to one "..."
// until the line fits, and fits is false when even the shortest form is too wide.
TEST(BreadcrumbFit, HidesFromTheMiddleAndKeepsTheEnds) {
    const QStringList five{"Note", "aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd"};
    struct Row {
        QStringList names;
        int width;
        QString line;
        bool fits;
    };
    // With ten pixels a character the whole line has 48 characters and needs 480. At 479 the
    // middle crumb goes and 430 is needed, at 429 also the one after it, which needs 320, and at
    // 319 just the ends are left, which need 210. The widths sit one pixel below each step. With
    // only two names there is nothing to hide, so the line stays whole and simply does not fit.
    const Row rows[] = {
        {five, 480, "Note > aaaaaaaa > bbbbbbbb > cccccccc > dddddddd", true},
        {five, 479, "Note > aaaaaaaa > ... > cccccccc > dddddddd", true},
        {five, 429, "Note > aaaaaaaa > ... > dddddddd", true},
        {five, 319, "Note > ... > dddddddd", true},
        {five, 100, "Note > ... > dddddddd", false},
        {{"Note"}, 10, "Note", false},
        {{"Note", "dddddddd"}, 50, "Note > dddddddd", false},
        {{"Note", "aaaaaaaa", "dddddddd"}, 210, "Note > ... > dddddddd", true},
    };
    for (const Row& row : rows) {
        const CrumbFit fit = fitCrumbs(row.names, row.width, measure);
        EXPECT_EQ(lineText(fit.line), row.line) << row.width;
        EXPECT_EQ(fit.fits, row.fits) << row.width;
    }
}

// Each crumb carries the full path it opens along with its name. The list starts at the root
// folder, so what lies above it, here "/s", does not appear.
TEST(BreadcrumbFit, CrumbsRunFromTheRootToTheCurrentFolder) {
    EXPECT_EQ(pathCrumbs("/s/Note", "/s/Note"), (std::vector<Crumb>{{"/s/Note", "Note"}}));
    EXPECT_EQ(pathCrumbs("/s/Note", "/s/Note/a/b"),
              (std::vector<Crumb>{{"/s/Note", "Note"}, {"/s/Note/a", "a"}, {"/s/Note/a/b", "b"}}));
}

// A chain of four folders under Note, deep enough for crumbs to be hidden, and a controller whose
// root is Note. The tests move the controller and look at what the widgets make of it.
class NavigationTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        QDir().mkpath(disk(QStringLiteral("Note/alpha/bravo/charlie/delta")));
        controller = std::make_unique<FileContainerController>();
        controller->changeRootDir(SDirectory::fromPath(disk(QStringLiteral("Note"))));
    }
    void TearDown() override {
        controller.reset();
        BrowserTest::TearDown();
    }
    void open(const QString& relative) { controller->openDirectory(SDirectory::fromPath(disk(relative))); }
    // Empty while there is no current folder.
    QString current() const { return controller->currentPath().value_or(QString()); }

    std::unique_ptr<FileContainerController> controller;
};

TEST_F(NavigationTest, TheCrumbsOpenTheirFoldersAndTheOverflowTheParent) {
    PathCrumb crumb(controller.get());
    crumb.resize(2000, 30);
    crumb.show();
    crumb.setPath(controller->currentPath());
    EXPECT_EQ(crumb.line()->shownText(), "Note") << "at a root its name alone";

    open(QStringLiteral("Note/alpha/bravo/charlie/delta"));
    // The test hands the new path to the crumb itself after a move of the controller.
    crumb.setPath(controller->currentPath());
    EXPECT_EQ(crumb.line()->shownText(), "Note > alpha > bravo > charlie > delta");
    const QFontMetrics metrics(crumb.line()->font());
    // The width is measured in the widget's own font with two pixels to spare, so the same crumbs
    // are hidden whatever font the machine has.
    crumb.resize(metrics.horizontalAdvance(QStringLiteral("Note > alpha > ... > delta")) + 2, 30);
    EXPECT_EQ(crumb.line()->shownText(), "Note > alpha > ... > delta");
    // Finds a piece by probing the line pixel by pixel, since its place depends on the font. The
    // point lies two pixels inside the piece, away from its edge. If there is no such piece the
    // failure is recorded and the test goes on with the point (0, 0).
    const auto pointOf = [&](int wanted) {
        for (int x = 0; x < crumb.line()->width(); ++x)
            if (const CrumbPiece* piece = crumb.line()->pieceAt(QPoint(x, 10)); piece && piece->crumb == wanted) return QPoint(x + 2, 10);
        ADD_FAILURE() << "no piece " << wanted;
        return QPoint();
    };
    QTest::mouseClick(crumb.line(), Qt::LeftButton, {}, pointOf(CrumbPiece::kOverflow));
    // From delta the "..." leads to charlie, which is not the first hidden crumb but the last one.
    EXPECT_EQ(current(), disk(QStringLiteral("Note/alpha/bravo/charlie"))) << "the current folder's parent";

    crumb.resize(2000, 30);
    crumb.setPath(controller->currentPath());
    // Crumbs count from the root: 0 is Note, 1 is alpha.
    QTest::mouseClick(crumb.line(), Qt::LeftButton, {}, pointOf(1));
    EXPECT_EQ(current(), disk(QStringLiteral("Note/alpha")));

    crumb.setPath(controller->currentPath());
    // Too narrow even for the two names. The fitted line keeps both, and only the painted text is
    // cut short with an ellipsis.
    crumb.resize(metrics.horizontalAdvance(QStringLiteral("No")), 30);
    EXPECT_TRUE(crumb.line()->shownText().endsWith(QStringLiteral("…"))) << crumb.line()->shownText().toStdString();
    EXPECT_EQ(lineText(crumb.line()->fit().line), "Note > alpha") << "two crumbs never hide";
}

// back() returns true only when the page closes. As long as there is a folder to go up to, it
// moves there and returns false, and the close callback is not run. Escape takes the same way.
TEST_F(NavigationTest, BackGoesUpOneFolderAndClosesAtTheRoot) {
    open(QStringLiteral("Note/alpha/bravo"));
    int closed = 0;
    ControlBackButton page(new QLabel, controller.get(), [&] { ++closed; });
    EXPECT_FALSE(page.back());
    // The change of folder happens after back() has returned, so it is waited for.
    EXPECT_TRUE(settleUntil([&] { return current() == disk(QStringLiteral("Note/alpha")); }));
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_TRUE(settleUntil([&] { return current() == disk(QStringLiteral("Note")); }));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(page.back());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(current(), disk(QStringLiteral("Note")));
}

// Adds the list of six root folders to the navigation world. The order in which they are given
// decides the row numbers the tests use: 0 is Note, 2 INBOX, 3 SCREENSHOT, 4 EXPORT.
class RootListTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        list = std::make_unique<RootDirectoryListWidget>(controller.get());
        std::vector<FileEntity> roots;
        for (const char* name : {"Note", "Document", "INBOX", "SCREENSHOT", "EXPORT", "MyStyle"})
            roots.push_back(SDirectory::fromPath(disk(QString::fromLatin1(name))));
        list->setFolders(std::move(roots));
        list->resize(210, 500);
        list->show();
    }
    void TearDown() override {
        // The list works on the controller, so it goes before the base class releases that.
        list.reset();
        NavigationTest::TearDown();
    }
    static void dragOver(QWidget* target, const QMimeData& data, Qt::DropActions actions) {
        QDragMoveEvent event(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        // event() is protected in QWidget but public in QObject, hence the cast. The event goes
        // straight to the row without a real drag.
        static_cast<QObject*>(target)->event(&event);
    }

    std::unique_ptr<RootDirectoryListWidget> list;
};

TEST_F(RootListTest, IconsLogoAndTheHighlightThatFollowsThePath) {
    const QStringList icons{"ic_file_note.svg", "ic_doc.svg", "ic_inbox.svg", "ic_screenshot.svg", "ic_export.svg", "ic_mystyle.svg"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(RootDirectoryListWidget::iconAsset(list->folders()[i].name()).endsWith(icons[i]));
        EXPECT_EQ(list->rowButton(i)->text(), list->folders()[i].name());
        EXPECT_FALSE(list->rowButton(i)->icon().isNull());
    }
    EXPECT_TRUE(RootDirectoryListWidget::logoAsset().endsWith("ic_logo.svg"));
    const QLocale before = interfaceLocale();
    // The logo depends on the interface locale, which is put back afterwards so that later tests
    // see the one they expect.
    setInterfaceLocale(QLocale(QStringLiteral("zh_CN")));
    EXPECT_TRUE(RootDirectoryListWidget::logoAsset().endsWith("inkwarden_zh.svg"));
    setInterfaceLocale(before);

    EXPECT_EQ(list->highlightedRow(), 0);
    open(QStringLiteral("Note/alpha/bravo"));
    EXPECT_EQ(list->highlightedRow(), 0) << "below the root too";
    EXPECT_TRUE(list->rowButton(0)->styleSheet().contains(QStringLiteral("#ffefefef")));
    EXPECT_FALSE(list->rowButton(1)->styleSheet().contains(QStringLiteral("#ffefefef")));
    QImage grab = list->grab().toImage();
    // Checks the painted colour and not only the style sheet: a point near the left edge of the
    // row at half its height must be the opaque grey #efefef.
    EXPECT_EQ(grab.pixel(list->row(0)->geometry().topLeft() + QPoint(4, RootDirectoryListWidget::kRowHeight / 2)), 0xFFEFEFEFu);
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(grab.save(folder + QStringLiteral("/root_directory_list.png")));

    list->rowButton(3)->click();
    // A tap takes effect 100 ms later on the world's clock. The test moves that clock by hand, so
    // 99 ms must change nothing and the next one must switch the root, with no real waiting.
    world->clock().advance(99ms);
    EXPECT_EQ(list->highlightedRow(), 0);
    world->clock().advance(1ms);
    EXPECT_EQ(list->highlightedRow(), 3);
    EXPECT_EQ(controller->rootDirectory()->path(), disk(QStringLiteral("SCREENSHOT")));
}

TEST_F(RootListTest, ARowTakesDropsAndSwitchesAfterAHeldDrag) {
    write(QStringLiteral("outside/letter.txt"), "hello");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(disk(QStringLiteral("outside/letter.txt")))});
    // Sent to the INBOX row while Note is the current root, so the target has to come from the row
    // and not from the controller.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(list->row(2))->event(&drop);
    EXPECT_TRUE(waitFor([&] { return read(QStringLiteral("INBOX/letter.txt")) == "hello"; })) << "copied into that root";
    EXPECT_EQ(list->highlightedRow(), 0) << "a drop does not switch";

    // The first move over a row starts the hold time, and later moves compare the clock with it.
    // Exactly 2000 ms is not enough; at 2001 ms the next move switches to EXPORT. That is why a
    // move is sent again after the clock was advanced.
    dragOver(list->row(4), data, Qt::CopyAction);
    world->clock().advance(2000ms);
    dragOver(list->row(4), data, Qt::CopyAction);
    EXPECT_EQ(list->highlightedRow(), 0) << "not before 2 s are over";
    world->clock().advance(1ms);
    dragOver(list->row(4), data, Qt::CopyAction);
    EXPECT_EQ(list->highlightedRow(), 4);
    EXPECT_EQ(controller->rootDirectory()->path(), disk(QStringLiteral("EXPORT")));
}

}  // namespace
}  // namespace iw::file_explorer::test
