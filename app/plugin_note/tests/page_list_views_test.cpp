// The page overview, the page list screen and the page-count text, offscreen over the real
// library: selection by pointer, the menus, the insertion marker, the drop region, the
// auto-scroll and the loading while scrolling.

#include "page_list_fixture.h"

#include <plugin_note/activity/pages/windows/windows_note_page_view.h>
#include <plugin_note/activity/pages/windows_note_page_overview.h>
#include <plugin_note/activity/widgets/note_pages_text.h>
#include <plugin_note/external/drag_ext.h>

#include <file_explorer/file_entity.h>
#include <lib_base/guarded_context.h>
#include <lib_base/routing/page_navigation.h>
#include <lib_base/translation.h>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidgetAction>

namespace iw::plugin_note::test_pages {
namespace {

using test::runTask;

// Delivers one synthetic mouse event with sendEvent, so the target's handler has run by the time
// this returns. `at` is in the target's own coordinates.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF global = target->mapToGlobal(QPointF(at));
    // Qt reports the buttons held after the event, so a release carries none, while a press or a
    // double click carries its own button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), global, button, held, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// Sends no double click. The tests that need a menu send a lone right press instead, because the
// menu is expected on the press.
void click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) {
    mouse(target, QEvent::MouseButtonPress, at, button, modifiers);
    mouse(target, QEvent::MouseButtonRelease, at, button, modifiers);
}

// Saves under a folder relative to the working directory. The size check works in device pixels: a
// widget of 1000 by 800 at ratio 2 must give 2000 by 1600. A failed check is recorded, but the
// image is still returned for pixel tests.
QImage shot(QWidget* widget, const char* name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage image = widget->grab().toImage();
    EXPECT_EQ(image.size(), widget->size() * widget->devicePixelRatio());
    EXPECT_TRUE(image.save(QStringLiteral("screenshots/%1.png").arg(QLatin1String(name))));
    return image;
}

// The labels of a menu's entries, in order, and its entry actions.
QStringList labelsOf(QMenu* menu) {
    QStringList labels;
    for (QAction* action : menu->actions()) {
        auto* entry = qobject_cast<QWidgetAction*>(action);
        // An entry is recognised by the object name of its widget, which holds the translation
        // key. Plain actions, disabled entries and unnamed widgets are left out of the list.
        if (entry && entry->isEnabled() && !entry->defaultWidget()->objectName().isEmpty())
            labels.append(entry->defaultWidget()->objectName());
    }
    return labels;
}

// Does nothing when no entry has the key, so the tests compare labelsOf first; otherwise a missing
// entry would show up only through a later check.
void choose(QMenu* menu, const QString& labelKey) {
    for (QAction* action : menu->actions()) {
        auto* entry = qobject_cast<QWidgetAction*>(action);
        if (entry && entry->defaultWidget()->objectName() == labelKey) entry->trigger();
    }
}

class PageListViewsTest : public PageListTest {
protected:
    // The screens go before the base class tears down what they were built on; deleting a null
    // pointer covers tests that showed one screen or none. The close handler of the overview test
    // refers to a local of that test, so it is replaced here.
    void TearDown() override {
        delete overview;
        delete view;
        routing::installPageNavigation({});
        PageListTest::TearDown();
    }
    void showOverview() {
        overview = new WindowsNotePageOverview(controller);
        overview->resize(1000, 800);
        overview->show();
        settle();
    }
    void showList() {
        view = new WindowsNotePageView(controller);
        view->resize(1000, 800);
        view->show();
        settle();
    }
    // The centre of a page's picture in its grid's coordinates.
    QPoint overviewPage(int page) const { return overview->pictureRect(page - 1).center(); }
    // Pages count from 1 and picture rectangles from 0: page 1 is rectangle 0.
    QPoint listPage(int page) const { return view->pictureRect(page - 1).center(); }
    // A grid position in the list screen's coordinates.
    QPointF onScreen(QPoint gridPosition) const { return QPointF(view->grid()->mapTo(view, gridPosition)); }
    // Sends a drag-over to the screen; answers whether it was accepted.
    bool dragOver(QPointF at, const QMimeData& data) {
        // The delivery is synchronous, so the accepted flag read afterwards is the screen's answer
        // to this very position.
        QDragMoveEvent event(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
        return event.isAccepted();
    }

    // Owned by the fixture and null until showOverview or showList creates the screen. Each is
    // called at most once per test, since a second call would lose the first widget.
    WindowsNotePageOverview* overview = nullptr;
    WindowsNotePageView* view = nullptr;
};

// The steps share one selection, so their order matters: each expectation builds on what the
// clicks before it left selected.
TEST_F(PageListViewsTest, TheOverviewPicksTogglesExportsAndClosesWithTheDoubleClickedPage) {
    openNote(12);
    showOverview();
    PageGrid* grid = overview->grid();
    click(grid, overviewPage(1), Qt::LeftButton, Qt::ControlModifier);
    click(grid, overviewPage(3), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selectedNumbers(), (QList<int>{1, 3})) << "Control toggles one page";
    click(grid, overviewPage(1), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selectedNumbers(), (QList<int>{3}));
    click(grid, overviewPage(2));
    EXPECT_EQ(selectedNumbers(), (QList<int>{2})) << "a plain click picks";
    click(grid, overviewPage(2));
    EXPECT_TRUE(selectedNumbers().isEmpty()) << "picking the picked page unselects it";
    click(grid, overviewPage(4), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selectedNumbers(), (QList<int>{4})) << "Control+Shift is a plain pick";

    // Page 4 is the selected one here, so a right press on page 1 falls outside the selection.
    mouse(grid, QEvent::MouseButtonPress, overviewPage(1), Qt::RightButton);
    EXPECT_EQ(overview->openMenu(), nullptr) << "no menu on an unselected page";
    // Adds page 7 to page 4. The menu is then opened over page 7 alone, yet one export call must
    // receive both pages, {4, 7}.
    click(grid, overviewPage(7), Qt::LeftButton, Qt::ControlModifier);
    settle();
    shot(overview, "page_overview");
    mouse(grid, QEvent::MouseButtonPress, overviewPage(7), Qt::RightButton);
    QMenu* menu = overview->openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labelsOf(menu), QStringList{QStringLiteral("txt_export")});
    EXPECT_GE(menu->width(), 230);
    EXPECT_GE(menu->height(), 59);
    choose(menu, QStringLiteral("txt_export"));
    settle();
    EXPECT_EQ(exports->exported, (QList<QList<int>>{{4, 7}}));

    QVariant result;
    routing::installPageNavigation(
        {.push = {}, .close = [&](QWidget* page, const QVariant& value) { if (page == overview) result = value; }});
    // A platform double click arrives as press, release and then a double-click event in place of
    // the second press, so the plain click's pick happens first here too. The result is the page
    // number, 5, not the index 4.
    mouse(grid, QEvent::MouseButtonPress, overviewPage(5), Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonRelease, overviewPage(5), Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonDblClick, overviewPage(5), Qt::LeftButton);
    EXPECT_EQ(result, QVariant(5));
}

TEST_F(PageListViewsTest, ThePageCountTextReadsTheNoteOrItsLocalCopy) {
    // This path is read before any note is written, which covers the text for a file that does not
    // exist.
    NotePagesText missing(path("missing.note"), repository);
    settle();
    EXPECT_EQ(missing.text(), QStringLiteral("0 pages"));

    openNote(12);
    NotePagesText counted(notePath, repository);
    // The count arrives after construction, so the text is polled instead of read at once.
    waitUntil([&] { return counted.text() == QStringLiteral("12 pages"); });
    const file_explorer::FileEntity local = file_explorer::SFile::fromPath(notePath);
    EXPECT_EQ(NotePagesText::filePathOf(local), notePath);
}

TEST_F(PageListViewsTest, ScrollingToTheEndLoadsEveryPage) {
    openNote(100);
    showList();
    // The bound of 20 turns ends the loop if loading stalls; the size check after it then fails.
    for (int turn = 0; turn < 20 && list()->size() < 100; ++turn) {
        view->setScrollOffset(view->maxScrollOffset());
        // The sizes expected after each turn are 62, 93 and then min(100, 124) = 100, so three
        // turns suffice. Waiting for the load before scrolling again lets the next turn ask for
        // the new maximum offset.
        waitUntil([&] { return list()->size() == std::min(100, 31 * (turn + 2)) || list()->size() == 100; });
    }
    EXPECT_EQ(listNumbers().size(), 100);
    EXPECT_EQ(list()->at(99)->pageNum, 100);
}

TEST_F(PageListViewsTest, PointIndexesMenusAndTheInsertionMarker) {
    openNote(12);
    showList();
    // 1000 wide: five cells of 200 a row, the last page (index 11) in the third row, second cell.
    const QRect last = view->grid()->cellRect(11);
    struct Case {
        QPoint grid;
        int index;
    };
    // The index is the place where pages would be inserted. Only the last page's cell is split, at
    // half its width of 200: offset 99 gives 11, before the page, and offset 100 gives 12, after
    // it. In the first cell even x = 195 still gives 0, and x = 205 gives 1. Points on no cell
    // give -1.
    for (const Case& c : {Case{last.topLeft() + QPoint(10, 10), 11}, Case{last.topLeft() + QPoint(99, 199), 11},
                          Case{last.topLeft() + QPoint(100, 10), 12}, Case{last.topLeft() + QPoint(199, 100), 12},
                          Case{QPoint(5, 5), 0}, Case{QPoint(195, 100), 0}, Case{QPoint(205, 100), 1},
                          Case{QPoint(500, 500), -1}, Case{QPoint(100, 650), -1}}) {
        EXPECT_EQ(view->_getPointIndex(onScreen(c.grid)), c.index) << c.grid.x() << "," << c.grid.y();
    }

    // The background menu depends on what the clipboard offers, so content left from elsewhere
    // must go first.
    QApplication::clipboard()->clear();
    mouse(view->grid(), QEvent::MouseButtonPress, QPoint(500, 500), Qt::RightButton);
    EXPECT_EQ(view->openMenu(), nullptr) << "nothing to paste";
    mouse(view->grid(), QEvent::MouseButtonPress, listPage(2), Qt::RightButton);
    EXPECT_EQ(view->openMenu(), nullptr) << "an unselected page has no menu";

    select({2, 3});
    view->grid()->update();
    mouse(view->grid(), QEvent::MouseButtonPress, listPage(2), Qt::RightButton);
    // A QPointer turns null when the menu is deleted, which lets the later check notice a menu
    // that vanished while events ran.
    QPointer<QMenu> menu = view->openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labelsOf(menu), (QStringList{"txt_export", "txt_copy", "txt_cut", "txt_delete"}));
    EXPECT_GE(menu->width(), 230);
    // Four entries of at least 59 each: 4 × 59 = 236.
    EXPECT_GE(menu->height(), 236);
    shot(menu, "page_list_menu");
    choose(menu, QStringLiteral("txt_copy"));
    // The clipboard is filled some time after the entry is triggered, so the paste state is
    // checked once the page format is there.
    waitUntil([] {
        const QMimeData* item = QApplication::clipboard()->mimeData();
        return item && item->hasFormat(note::pageCopyFormat);
    });
    EXPECT_TRUE(pageState()->canPaste());
    EXPECT_EQ(pageState()->clipboardAction, NotePageState::clipboardCopy);
    // The closed menu's window activations are delivered late; one arriving after the next menu
    // opened would close it, as the platform does when the application loses its active window.
    settle();

    mouse(view->grid(), QEvent::MouseButtonPress, QPoint(500, 500), Qt::RightButton);
    menu = view->openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labelsOf(menu), QStringList{QStringLiteral("txt_paste")});
    EXPECT_GE(menu->width(), 230);
    EXPECT_GE(menu->height(), 59);
    EXPECT_EQ(view->insertIndex(), 12) << "the marker after the last page";
    settle();
    const QImage marked = shot(view, "page_list");
    // The sample lies 2 pixels inside the right edge of the last cell. It is mapped to the screen
    // and then scaled, because the image is in device pixels.
    const QPoint marker = view->grid()->mapTo(view, last.topRight() + QPoint(-2, 100));
    EXPECT_EQ(marked.pixel(marker * view->devicePixelRatio()), qRgb(0, 0, 0)) << "the marker's black bar";
    ASSERT_NE(menu, nullptr) << "the menu stays open while the screen is shot";
    shot(menu, "page_list_paste_menu");
    menu->close();
    settle();

    // A page payload on the clipboard opens the menu without a cut or copy of this window.
    pageState()->setCanPaste(false);
    // Half the picture's width plus 30 to the left of its centre is 30 pixels outside the picture
    // of page 5, which has index 4.
    mouse(view->grid(), QEvent::MouseButtonPress, listPage(5) + QPoint(-view->pictureRect(4).width() / 2 - 30, 0),
          Qt::RightButton);
    ASSERT_NE(view->openMenu(), nullptr);
    EXPECT_EQ(view->insertIndex(), 4) << "the gap before page 5";
}

TEST_F(PageListViewsTest, DraggingScrollsAtTheTopAndDropsMoveThePages) {
    openNote(31);
    showList();
    QMimeData pages;
    // An empty object is enough for the drag-over steps; the drop further down uses a payload from
    // the controller.
    pages.setData(note::pageMoveFormat, QByteArray("{}"));
    QDragEnterEvent enter(QPoint(300, 300), Qt::MoveAction, &pages, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    EXPECT_FALSE(dragOver(QPointF(300, 300), pages)) << "no selected page";
    select({2, 3});
    EXPECT_FALSE(dragOver(QPointF(300, 300), pages)) << "the first event only marks the start";
    EXPECT_FALSE(dragOver(QPointF(301, 301), pages)) << "moved 2 or less";
    EXPECT_TRUE(dragOver(QPointF(320, 320), pages));
    EXPECT_TRUE(pageState()->isDragMoving());
    EXPECT_EQ(pageState()->clipboardAction, NotePageState::clipboardMove);

    // Time now moves by hand, so the scroll steps can be checked to the millisecond.
    clock.install();
    view->setScrollOffset(100);
    view->_onMove(QPointF(300, 30));
    QList<int> offsets;
    for (int step = 0; step < 10 && view->scrollOffset() > 0; ++step) {
        clock.advance(std::chrono::milliseconds(73));
        EXPECT_EQ(view->scrollOffset(), offsets.isEmpty() ? 100 : offsets.last()) << "not before 74 ms";
        clock.advance(std::chrono::milliseconds(1));
        offsets.append(view->scrollOffset());
    }
    // Each 74 ms step takes 12 off the offset: eight steps go from 100 to 4, and the ninth stops
    // at 0 instead of -8.
    EXPECT_EQ(offsets, (QList<int>{88, 76, 64, 52, 40, 28, 16, 4, 0}));
    setClock(nullptr);

    // Index 1 is page 2, one of the two selected pages. The events keep a plain pointer to this
    // data, so it must outlive them.
    std::unique_ptr<QMimeData> dragged(runTask(controller->getPagesProvider(nullptr, list()->at(1))));
    ASSERT_NE(dragged, nullptr);
    const QPointF at = onScreen(listPage(6));
    QDragEnterEvent again(at.toPoint(), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &again);
    QDropEvent drop(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(view, &drop);
    // Dropping on page 6 inserts before it: P2 and P3 leave their places and land between P5 and
    // P6. The ids are read from the note file, so this waits for the saved edit.
    waitUntil([this] { return pageIds(notePath).mid(0, 6) == QStringList{"P1", "P4", "P5", "P2", "P3", "P6"}; });
    EXPECT_EQ(view->insertIndex(), -1);
    settle();
}

}  // namespace
}  // namespace iw::plugin_note::test_pages
