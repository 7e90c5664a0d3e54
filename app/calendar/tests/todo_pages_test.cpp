// The to-do tab over a database written by our code, offscreen: the page in the all, completed,
// planned and a group's view, the sidebar rows' rules, and the grabs of each (screenshots/).

#include "todo_fixture.h"
#include "todo_screens.h"

#include "calendar/app/controllers/side_bar_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/app/pages/pc_todo_side_bar.h"
#include "calendar/app/pages/todo_main_pc_page.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/views/fragment_title.h"
#include "calendar/app/views/pc_todo_all_fragment.h"
#include "calendar/app/views/task_group_fragment.h"
#include "calendar/app/views/task_row_band.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/theme/todo_look.h"
#include "calendar/app/widgets/task_group_item_widget.h"
#include "calendar/app/widgets/new_task_widget.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "calendar/app/widgets/task_item_widget.h"
#include "calendar/calendar_app.h"
#include "calendar/common/drag_ext.h"
#include "calendar/common/time_utils.h"
#include "calendar/injection.h"
#include "lib_base/interface_locale.h"
#include "lib_base/ui/popup_menu/popup_menu_button.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"
#include "test_support/wait_until.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace iw::calendar::test {
namespace {

// A `due` of 0 gives a task without a due date, a positive value is the due time in milliseconds.
// A `list` of `std::nullopt` puts the task in the inbox, where `getTasksByGroupId(std::nullopt)`
// finds it.
TaskPtr titledTask(const char* id, const char* title, std::optional<QString> list, bool open = true, std::int64_t due = 0) {
    auto made = std::make_shared<TaskEntity>(due > 0 ? std::optional(due) : std::nullopt, startMillis, QString::fromLatin1(title));
    made->taskId = QString::fromLatin1(id);
    made->taskListId = std::move(list);
    made->status = open ? statusNeedsAction : statusCompleted;
    return made;
}

class TodoPagesTest : public TodoTest {
protected:
    TodoPagesTest() {
        // Set before any `iw::tr` call: the virtual lists are later found by their translated
        // titles, so the lookalike group, the app and the lookups must share one language.
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        injection::init();
        auto db = note::injection::locator().find<DBRepository>();
        // This user group carries the same title as the virtual completed list, so that code
        // telling the two apart by title would show up. `entry()` returns the first match, so
        // `virtualList(completedKey)` counts on the virtual list standing before "g3" in the list.
        auto lookalike = group("g3", "", 30);
        lookalike->setTitle(iw::tr(QStringLiteral("to_do_completed")));
        runTask(db->addTaskGroupList({group("g1", "Work", 10), group("g2", "Home", 20), lookalike}));
        // Relative to the fake clock's start, "w1" is three days overdue and "w2" is due an hour
        // later, while the rest have no date. Work therefore holds two open tasks and one
        // completed, the inbox one of each. The tests on sections, reordering and the planned list
        // rely on these numbers.
        runTask(db->addTasks({titledTask("w1", "Write the report", QStringLiteral("g1"), true, startMillis - 3 * dayMillis),
                              titledTask("w2", "Call the printer", QStringLiteral("g1"), true, startMillis + 3600 * 1000),
                              titledTask("w3", "Order paper", QStringLiteral("g1"), false), titledTask("h1", "Water plants", QStringLiteral("g2")),
                              titledTask("i1", "Buy ink", std::nullopt), titledTask("i2", "Post the letter", std::nullopt, false)}));
        // Registered and fully initialised before the app is created, so the app starts with its
        // settings in place.
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(storeDir_.path()));
        runTask(settings->init());
        app = new CalendarApp;
        page = app->page();
        app->resize(1000, 640);
        app->show();
        // The main controller loads once it is ready: the groups and the virtual lists arrive, and
        // the sidebar rebuilds from the event loop with a row for each.
        EXPECT_TRUE(iw::test::waitUntil([this] {
            // Both conditions are needed: finding "Home" shows that the stored groups have
            // arrived, and equal counts show that the sidebar has caught up with them. With the
            // first alone, `rowOf()` could still return null for a group already in the state.
            return entry(QStringLiteral("Home")) != nullptr &&
                   static_cast<std::size_t>(page->sideBar()->findChildren<TaskGroupItemWidget*>().size()) == TodoState::get()->taskGroupList.items().size();
        }));
    }
    // Takes things down from the outside in: the window first, as its widgets work with the
    // controllers, then the controllers, then the registrations they were built on, and the state
    // and settings last.
    ~TodoPagesTest() override {
        delete app;
        DependencyRegistry& registry = DependencyRegistry::instance();
        registry.remove<SideBarController>({}, RemoveMode::force);
        registry.remove<TodoController>({}, RemoveMode::force);
        removeTodoScreens();
        runTask(injection::unregister());
        registry.remove<TodoState>({}, RemoveMode::force);
        // Waits for the last settings write to end while the service and its folder still exist;
        // `storeDir_` belongs to the base class and outlives this body.
        runTask(settings->settingsBox().lastSave().wait());
        registry.remove<SettingsService>({}, RemoveMode::force);
    }
    // Matches by title, so with equal titles the first in list order wins, and a renamed group is
    // no longer found under its old name. Returns null when nothing matches.
    TaskGroupPtr entry(const QString& title) const {
        for (const TaskGroupPtr& g : TodoState::get()->taskGroupList.items())
            if (g->title() == title) return g;
        return nullptr;
    }
    // Looks up by id where the title is not unique, as for "g3".
    TaskGroupPtr userGroup(const char* id) const {
        for (const TaskGroupPtr& g : TodoState::get()->taskGroupList.items())
            if (g->taskListId == QLatin1String(id)) return g;
        return nullptr;
    }
    // Compares group objects, not ids or titles. The sidebar may replace its rows when it
    // rebuilds, so call this again after processing events instead of keeping an old pointer.
    TaskGroupItemWidget* rowOf(const TaskGroupPtr& group) const {
        for (TaskGroupItemWidget* candidate : page->sideBar()->findChildren<TaskGroupItemWidget*>())
            if (candidate->taskGroup() == group) return candidate;
        return nullptr;
    }
    // The shown row of the task, in whichever view.
    TaskItemWidget* shownRow(const char* taskId) const {
        // Both views stay alive under the page and may each have a row for the same task, hence
        // the visibility check. A long list builds rows only around the viewport, so null can also
        // mean that the task is scrolled out of reach.
        for (TaskItemWidget* candidate : page->findChildren<TaskItemWidget*>())
            if (candidate->task()->taskId == QLatin1String(taskId) && candidate->isVisible()) return candidate;
        return nullptr;
    }
    // A task-move drag over the viewport at its local point: entered and moved, then dropped when asked.
    static void dragOver(QWidget* viewport, QPoint at, const QMimeData* payload, bool drop) {
        // The events go straight to the viewport and are handled before `sendEvent` returns, with
        // no real mouse drag involved. Without `drop`, no leave event follows either, so the hover
        // state stays for the caller to inspect or to finish with a drop of its own. The caller
        // keeps ownership of `payload`.
        QDragEnterEvent enter(at, Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (!drop) return;
        QDropEvent dropped(at, Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
    }
    // Translates the key and searches by the result, so it depends on the locale set in the
    // constructor.
    TaskGroupPtr virtualList(const char* key) const { return entry(iw::tr(QString::fromLatin1(key))); }
    // Takes the controller's click path instead of setting the page's view directly, then lets
    // queued work run so that `currentFragment()` is the new view on return.
    void show(const TaskGroupPtr& g) {
        page->sideBar()->controller().onTaskGroupClick(g);
        QApplication::processEvents();
    }
    void grab(const QString& name) {
        QApplication::processEvents();
        // The folder lies under the working directory of the test run; `mkpath` also succeeds when
        // it already exists.
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        // A failed assertion here leaves only this helper: the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(page->grab().save(path));
        // Reads the file back and compares device pixels with the page's logical size. At a ratio
        // of 2, a page of 400 by 300 must give an image of 800 by 600.
        EXPECT_EQ(QImage(path).size(), page->size() * page->devicePixelRatioF());
    }
    // The fragment must contain a label with this object name, since the result of the lookup is
    // used directly.
    QString titleOf(QWidget* fragment) const { return fragment->findChild<QLabel*>(QStringLiteral("fragmentTitle"))->text(); }

    std::shared_ptr<SettingsService> settings;
    // Has no parent widget, so the destructor deletes it. `page` is obtained from it and must not
    // be used after that.
    CalendarApp* app = nullptr;
    TodoMainPCPage* page = nullptr;
};

// Two fragments serve all the entries visited here: one for all and completed, the other for
// planned, a user group and the inbox. Comparing pointers, not types, is what shows that a view is
// reused and not built anew.
TEST_F(TodoPagesTest, EachEntryShowsItsViewAndTheSameTwoViewsServeThem) {
    show(virtualList(allKey));
    QWidget* all = page->currentFragment();
    ASSERT_NE(qobject_cast<PCTodoAllFragment*>(all), nullptr);
    EXPECT_EQ(titleOf(all), iw::tr(QStringLiteral("to_do_all")));
    // `isVisibleTo(all)` asks whether the input row would show whenever the fragment does, so the
    // answer does not depend on the state of the window or the page.
    EXPECT_TRUE(qobject_cast<PCTodoAllFragment*>(all)->newTaskWidget()->isVisibleTo(all));
    grab(QStringLiteral("todo_page_all"));

    show(virtualList(completedKey));
    EXPECT_EQ(page->currentFragment(), all);
    EXPECT_EQ(titleOf(all), iw::tr(QStringLiteral("to_do_completed")));
    // The same fragment hides its input row for the completed list, so this depends on the list
    // shown and has to be updated at each switch.
    EXPECT_FALSE(qobject_cast<PCTodoAllFragment*>(all)->newTaskWidget()->isVisibleTo(all));
    grab(QStringLiteral("todo_page_completed"));

    show(virtualList(plannedKey));
    QWidget* groupView = page->currentFragment();
    ASSERT_NE(qobject_cast<TaskGroupFragment*>(groupView), nullptr);
    grab(QStringLiteral("todo_page_planned"));

    show(entry(QStringLiteral("Work")));
    EXPECT_EQ(page->currentFragment(), groupView);
    EXPECT_EQ(titleOf(groupView), QStringLiteral("Work"));
    grab(QStringLiteral("todo_page_group"));

    // Goes back to both views after each has been left, to show that they are kept while hidden.
    show(virtualList(inboxKey));
    EXPECT_EQ(page->currentFragment(), groupView);
    show(virtualList(allKey));
    EXPECT_EQ(page->currentFragment(), all);
}

TEST_F(TodoPagesTest, AUserGroupsTitleRenamesItOnlyWithANewName) {
    show(virtualList(inboxKey));
    auto* view = qobject_cast<TaskGroupFragment*>(page->currentFragment());
    ASSERT_NE(view, nullptr);
    FragmentTitle* title = view->title();
    // A virtual list's title has no menu and no edit look.
    EXPECT_FALSE(title->menuButton()->isVisibleTo(title));
    // The request is refused, not merely left undrawn: `isEdit()` stays false for a virtual list.
    title->setEdit(true);
    EXPECT_FALSE(title->isEdit());

    TaskGroupPtr work = entry(QStringLiteral("Work"));
    show(work);
    EXPECT_TRUE(title->menuButton()->isVisibleTo(title));
    auto db = note::injection::locator().find<DBRepository>();
    // Reads the record from the database at each call, so it sees what was stored and not the
    // object the views share.
    const auto storedTitle = [&] { return runTask(db->getTaskGroup(QStringLiteral("g1")))->title(); };
    // An unchanged name, blanks and an empty text all close the edit look and leave the title as
    // it was.
    for (const QString& entered : {QStringLiteral("Work"), QStringLiteral("  "), QString()}) {
        title->setEdit(true);
        ASSERT_TRUE(title->isEdit());
        title->field()->setText(entered);
        emit title->field()->returnPressed();
        EXPECT_FALSE(title->isEdit());
        EXPECT_EQ(work->title(), QStringLiteral("Work")) << entered.toStdString();
    }

    // Typed, then a press outside the field: saved.
    title->setEdit(true);
    // Lets the edit look settle before keys are sent. The typed text has to be appended to "Work":
    // a selected title would be replaced and the result would not be "Work plans".
    QApplication::processEvents();
    QTest::keyClicks(title->field(), QStringLiteral(" plans"));
    // The point near the sidebar's left edge, halfway down, serves as a press outside the field,
    // which ends the edit and saves as Enter does.
    QTest::mouseClick(page->sideBar(), Qt::LeftButton, {}, QPoint(5, page->sideBar()->height() / 2));
    EXPECT_FALSE(title->isEdit());
    EXPECT_EQ(work->title(), QStringLiteral("Work plans"));
    // The shared object has its new title at once, but the database write finishes later, so this
    // one is polled.
    EXPECT_TRUE(iw::test::waitUntil([&] { return storedTitle() == QStringLiteral("Work plans"); }));
    // The title follows a rename made elsewhere, as by the group's sidebar row.
    work->setTitle(QStringLiteral("Work"));
    // No events are processed after `setTitle`, so the label must follow the group's change
    // directly.
    EXPECT_EQ(titleOf(view), QStringLiteral("Work"));
}

TEST_F(TodoPagesTest, SidebarRowsFollowTheirGroup) {
    PCTodoSideBar* bar = page->sideBar();
    EXPECT_EQ(bar->width(), 210);
    // One separator, under the virtual completed row; counts only above 0.
    EXPECT_EQ(bar->findChildren<QWidget*>(QStringLiteral("groupSeparator")).size(), 1);
    // Collects just the counts that would show. The second check below keeps the first from
    // passing merely because no count is shown at all.
    QStringList counts;
    for (QLabel* count : bar->findChildren<QLabel*>(QStringLiteral("taskCount")))
        if (count->isVisibleTo(bar)) counts << count->text();
    EXPECT_FALSE(counts.contains(QStringLiteral("0")));
    EXPECT_FALSE(counts.isEmpty());

    TaskGroupPtr work = entry(QStringLiteral("Work"));
    // The count and the title follow the record (a task completed in a view recounts it).
    TaskGroupItemWidget* row = rowOf(work);
    ASSERT_NE(row, nullptr);
    auto* count = row->findChild<QLabel*>(QStringLiteral("taskCount"));
    // The label is hidden at 0 and comes back at 7, again with no event processing between the
    // change and the check.
    work->setTaskNum(0);
    EXPECT_FALSE(count->isVisibleTo(row));
    work->setTaskNum(7);
    EXPECT_TRUE(count->isVisibleTo(row));
    EXPECT_EQ(count->text(), QStringLiteral("7"));
    work->setTitle(QStringLiteral("Work things"));
    QStringList texts;
    for (QLabel* label : row->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Work things"))) << texts.join(u',').toStdString();
    work->setTitle(QStringLiteral("Work"));

    // A rename to blanks keeps the title; the edit look is grabbed first.
    work->setIsNew(true);
    QApplication::processEvents();
    grab(QStringLiteral("todo_sidebar_edit"));
    // Looked up again because the events just processed may have replaced the row found earlier.
    row = rowOf(work);
    ASSERT_NE(row, nullptr);
    // Blanks end the edit as a real name would: the title is kept and the new mark is cleared, so
    // the row does not stay in its edit look.
    row->updateTaskGroup(QStringLiteral("   "));
    EXPECT_EQ(work->title(), QStringLiteral("Work"));
    EXPECT_FALSE(work->isNew());
}

TEST(TaskDragPayload, IsTheTaskJsonTextAndItsSource) {
    const TaskPtr t = titledTask("i1", "Buy \"ink\"", std::nullopt);
    // The task's JSON text as one JSON string: quoted, its quotes escaped.
    const QByteArray quoted = QJsonDocument(QJsonArray{t->toJson()}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    // Compares bytes, so the order of the two keys and the absence of spaces are part of the
    // format.
    EXPECT_EQ(taskDragPayload(*t, QStringLiteral("all")), "{\"data\":" + quoted + ",\"from\":\"all\"}");
    // No drag takes over the data here, so the test owns it.
    std::unique_ptr<QMimeData> item(taskDragData(*t, QStringLiteral("group")));
    EXPECT_EQ(QJsonDocument::fromJson(item->data(taskMoveFormat)).object().value(QStringLiteral("from")).toString(), QStringLiteral("group"));
    EXPECT_TRUE(runTask(DragSessionExt::hasLocalData(*item)));
}

// The "move to" targets of the task menu: the groups with another taskListId.
TEST(TaskMenu, OffersTheGroupsOtherThanTheTasksOwn) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    auto inbox = std::make_shared<TaskGroupEntity>(iw::tr(QStringLiteral("to_do_inbox")));
    const TaskGroupPtr work = group("g1", "Work", 10), home = group("g2", "Home", 20);
    // Flattens the menu to one list, with a `>` before each submenu entry, so that the order and
    // the nesting are compared in one step.
    const auto labels = [](const std::vector<MenuPopupItem>& items) {
        QStringList out;
        for (const MenuPopupItem& item : items) {
            out << item.label;
            for (const MenuPopupItem& sub : item.submenu) out << u'>' + sub.label;
        }
        return out;
    };
    struct Case {
        std::optional<QString> taskList;
        TaskGroupList groups;
        QStringList expected;
    };
    // The task's own list is left out of the targets: a task without a list is not offered the
    // inbox, and one in "g1" is not offered Work. In the last case its own group is the only one,
    // so no target remains and the whole "Move to" entry goes.
    const std::vector<Case> cases{
        {std::nullopt, {inbox, work, home}, {"Pick date", "Move to", ">Work", ">Home", "Delete"}},
        {QStringLiteral("g1"), {inbox, work, home}, {"Pick date", "Move to", ">Inbox", ">Home", "Delete"}},
        {QStringLiteral("g1"), {work}, {"Pick date", "Delete"}},
    };
    for (const Case& c : cases) {
        const TaskPtr t = titledTask("t", "T", c.taskList);
        // The cases are written in English and their fixed labels are exchanged for the
        // translations here. Group names such as "Work" are data and stay as they are.
        QStringList expected = c.expected;
        for (QString& line : expected)
            if (line == QLatin1String("Pick date")) line = iw::tr(QStringLiteral("to_do_pick_date"));
            else if (line == QLatin1String("Move to")) line = iw::tr(QStringLiteral("to_do_move_to"));
            else if (line == QLatin1String("Delete")) line = iw::tr(QStringLiteral("to_do_delete"));
            else if (line == QLatin1String(">Inbox")) line = u'>' + iw::tr(QStringLiteral("to_do_inbox"));
        EXPECT_EQ(labels(taskMenu(*t, c.groups, {})), expected) << c.taskList.value_or(QStringLiteral("inbox")).toStdString();
    }
}

TEST_F(TodoPagesTest, ADragOverTheAllViewOpensAFoldedSectionAndFindsTheRowSide) {
    show(virtualList(allKey));
    auto* all = qobject_cast<PCTodoAllFragment*>(page->currentFragment());
    ASSERT_NE(all, nullptr);
    TaskAllState& state = all->controller().state();
    const QString workKey = QStringLiteral("g1");
    // The controller is put in place before the rebuild, so the section is drawn folded from the
    // start.
    state.expandControllers[workKey] = std::make_shared<ExpandTileController>(false);
    all->rebuild();
    QApplication::processEvents();
    const std::optional<QRect> header = state.groupRectKeys[workKey].globalRect();
    ASSERT_TRUE(header);
    // The band below the header (within twice its height) opens the section and is no drop position.
    EXPECT_FALSE(all->getPointTask(QPoint(header->center().x(), header->top() + header->height() * 3 / 2)));
    EXPECT_TRUE(state.expandControllers[workKey]->isExpanded());

    // Upper and lower halves of the inbox row.
    TaskPtr inboxTask;
    std::optional<QRect> row;
    // Finds the entry by id, since the keys are the task objects the app loaded. The comma makes
    // both assignments depend on the condition; splitting them needs braces.
    for (const auto& [t, key] : state.taskRectKeys.entries())
        if (t->taskId == QLatin1String("i1")) row = key.globalRect(), inboxTask = t;
    ASSERT_TRUE(row);
    // Two pixels inside each edge keeps the points clearly within the row and well away from the
    // middle, where the direction changes.
    const auto upper = all->getPointTask(QPoint(row->center().x(), row->top() + 2));
    const auto lower = all->getPointTask(QPoint(row->center().x(), row->bottom() - 2));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->element, inboxTask);
    EXPECT_EQ(upper->direction, DropDirection::top);
    EXPECT_EQ(lower->direction, DropDirection::bottom);
}

TEST_F(TodoPagesTest, ATaskDroppedOnASidebarGroupMovesThere) {
    show(virtualList(allKey));
    PCTodoSideBar* bar = page->sideBar();
    const TaskGroupPtr home = entry(QStringLiteral("Home"));
    // The key is the group object itself, so `home` has to come from the state and could not be an
    // equal copy.
    const std::optional<QRect> target = bar->controller().uiState.taskGroupRectKeys[home].globalRect();
    ASSERT_TRUE(target);
    QWidget* viewport = bar->findChild<QScrollArea*>()->viewport();
    // The stored rectangles are in global coordinates, while drag events carry positions local to
    // the widget that receives them.
    const QPointF at = viewport->mapFromGlobal(target->center());
    // A separate object with the same id, not the one in the list: the drop has to identify the
    // task from the payload.
    const TaskPtr inboxTask = titledTask("i1", "Buy ink", std::nullopt);
    std::unique_ptr<QMimeData> payload(taskDragData(*inboxTask, QStringLiteral("all")));
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // Entering is enough to mark the group, before any move event.
    EXPECT_EQ(bar->hoverTaskGroup(), home);
    QDropEvent drop(at, Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(bar->hoverTaskGroup(), nullptr);
    auto db = note::injection::locator().find<DBRepository>();
    // The drop returns before the move is stored, so the database is polled until "i1" appears
    // under "g2".
    EXPECT_TRUE(iw::test::waitUntil([&] {
        const TaskList inHome = runTask(db->getTasksByGroupId(QStringLiteral("g2")));
        return std::any_of(inHome.begin(), inHome.end(), [](const TaskPtr& t) { return t->taskId == QLatin1String("i1"); });
    }));
}

TEST_F(TodoPagesTest, ATaskRowEditsWithItsDateChip) {
    show(entry(QStringLiteral("Work")));
    TaskItemWidget* row = nullptr;
    for (TaskItemWidget* candidate : page->findChildren<TaskItemWidget*>())
        if (candidate->task()->taskId == QLatin1String("w2") && candidate->isVisible()) row = candidate;
    ASSERT_NE(row, nullptr);
    // The edit look is requested on the task and the row follows. The focus arrives with the event
    // processing after it.
    row->task()->setIsEdit(true);
    QApplication::processEvents();
    EXPECT_TRUE(row->editField()->hasFocus());
    // "w2" has a due time, so its chip has a date to show.
    EXPECT_FALSE(static_cast<QLabel*>(row->dateChip())->text().isEmpty());
    grab(QStringLiteral("todo_task_row_edit"));
    // 250 characters typed end at 199.
    row->editField()->setText(QString(250, u'x'));
    EXPECT_EQ(row->editField()->text().size(), 199);
}

TEST_F(TodoPagesTest, TheSidebarTellsUserGroupsByTheirIdAndRenamesOnce) {
    // A user group titled like the virtual completed list: no separator under it, and a menu.
    const TaskGroupPtr lookalike = userGroup("g3");
    ASSERT_NE(lookalike, nullptr);
    TaskGroupItemWidget* row = rowOf(lookalike);
    ASSERT_NE(row, nullptr);
    // The row sits in its menu region, and the region in a block that would also hold the
    // separator, so the search starts two levels up.
    EXPECT_EQ(row->parentWidget()->parentWidget()->findChild<QWidget*>(QStringLiteral("groupSeparator")), nullptr);
    ASSERT_NE(qobject_cast<PopupMenuRegion*>(row->parentWidget()), nullptr);
    EXPECT_TRUE(qobject_cast<PopupMenuRegion*>(row->parentWidget())->enable());
    // The virtual list with the same title is the counterpart: its menu is disabled.
    EXPECT_FALSE(qobject_cast<PopupMenuRegion*>(rowOf(virtualList(completedKey))->parentWidget())->enable());

    // A rename to the same name is saved once (Enter and the focus loss after it); to blanks not.
    const TaskGroupPtr work = entry(QStringLiteral("Work"));
    for (const QString& entered : {QStringLiteral("Work"), QStringLiteral("   ")}) {
        // Created anew for each name, so the count starts at zero in both passes.
        BusRecorder bus;
        work->setIsNew(true);
        QApplication::processEvents();
        row = rowOf(work);
        ASSERT_NE(row, nullptr);
        row->updateTaskGroup(entered);
        row->updateTaskGroup(entered);
        const bool saves = !entered.trimmed().isEmpty();
        // With a real name there is an event to wait for; with blanks there is none. The
        // processing after this gives a second save the chance to arrive before the events are
        // counted.
        if (saves) {
            EXPECT_TRUE(iw::test::waitUntil([&] { return bus.lines.contains(mainEvent(TodoMainEventAction::updateTaskGroup)); }));
        }
        QApplication::processEvents();
        EXPECT_EQ(bus.lines.count(mainEvent(TodoMainEventAction::updateTaskGroup)), saves ? 1 : 0) << entered.toStdString();
        EXPECT_EQ(work->title(), QStringLiteral("Work"));
    }
}

TEST_F(TodoPagesTest, ADragBelowTheLastSidebarRowLightsNothingAndMovesNothing) {
    PCTodoSideBar* bar = page->sideBar();
    QWidget* viewport = bar->findChild<QScrollArea*>()->viewport();
    const TaskGroupPtr last = TodoState::get()->taskGroupList.items().back();
    const std::optional<QRect> lastRect = bar->controller().uiState.taskGroupRectKeys[last].globalRect();
    ASSERT_TRUE(lastRect);
    // Twenty pixels below the last row, in the empty part of the list.
    const QPoint below = viewport->mapFromGlobal(QPoint(lastRect->center().x(), lastRect->bottom() + 20));
    // Makes sure that the point still lies in the viewport. Were the list to fill it, the test
    // would no longer be about empty space.
    ASSERT_LT(below.y(), viewport->height());
    std::unique_ptr<QMimeData> payload(taskDragData(*titledTask("i1", "Buy ink", std::nullopt), QStringLiteral("all")));
    dragOver(viewport, below, payload.get(), true);
    EXPECT_EQ(bar->hoverTaskGroup(), nullptr);
    QApplication::processEvents();
    auto db = note::injection::locator().find<DBRepository>();
    // A null id selects the inbox. The check after this shows that the full drop left "i1" where
    // it was.
    const TaskList inbox = runTask(db->getTasksByGroupId(std::nullopt));
    EXPECT_TRUE(std::any_of(inbox.begin(), inbox.end(), [](const TaskPtr& t) { return t->taskId == QLatin1String("i1"); })) << "still in the inbox";
}

TEST_F(TodoPagesTest, AGroupsCompletedSectionComesLastOpenAtFirstAndFoldsPerGroup) {
    show(entry(QStringLiteral("Work")));
    auto* view = qobject_cast<TaskGroupFragment*>(page->currentFragment());
    ASSERT_NE(view, nullptr);
    // Searches at each call, since a rebuild may replace the tiles. The completed section comes
    // last, so the last tile is taken for it.
    const auto completedTile = [&] {
        const QList<ExpandTile*> tiles = view->findChildren<ExpandTile*>();
        return tiles.isEmpty() ? nullptr : tiles.back();
    };
    ASSERT_NE(completedTile(), nullptr);
    ASSERT_NE(view->completedExpander(), nullptr);
    // Held for the whole test, so that its identity can be compared after switching to another
    // group and back.
    std::shared_ptr<ExpandTileController> work = view->completedExpander();
    EXPECT_TRUE(work->isExpanded()) << "open at first";
    ASSERT_NE(shownRow("w3"), nullptr);
    for (const char* open : {"w1", "w2"}) {
        ASSERT_NE(shownRow(open), nullptr);
        // The row and the tile have different parents, so both positions are mapped to the view
        // before they are compared.
        EXPECT_LT(shownRow(open)->mapTo(view, QPoint()).y(), completedTile()->mapTo(view, QPoint()).y()) << open << ": above the section";
    }
    completedTile()->toggle();
    EXPECT_FALSE(work->isExpanded());

    show(virtualList(inboxKey));
    ASSERT_NE(view->completedExpander(), nullptr);
    // The same view now shows the inbox, with an expander of its own: folding Work's section must
    // not fold this one.
    EXPECT_NE(view->completedExpander(), work);
    EXPECT_TRUE(view->completedExpander()->isExpanded()) << "the inbox's own, open";
    show(entry(QStringLiteral("Work")));
    // Getting the same object back is what keeps the folded state over the switch.
    EXPECT_EQ(view->completedExpander(), work);
    EXPECT_FALSE(work->isExpanded()) << "Work's stays folded";
    grab(QStringLiteral("todo_page_group_completed"));

    // A folded completed header's band opens it and is no drop position.
    view->rebuild();
    QApplication::processEvents();
    QLabel* header = nullptr;
    for (QLabel* label : completedTile()->findChildren<QLabel*>())
        if (label->text() == iw::tr(QStringLiteral("to_do_completed"))) header = label;
    ASSERT_NE(header, nullptr);
    // Uses the same one and a half heights as in the all view, here measured from the section's
    // title label.
    const QPoint band = header->mapToGlobal(QPoint(header->width() / 2, header->height() * 3 / 2));
    EXPECT_FALSE(view->getPointTask(band));
    EXPECT_TRUE(work->isExpanded());
}

TEST_F(TodoPagesTest, APlannedListShowsItsDaySectionsAndOpensOneForANewTask) {
    show(virtualList(plannedKey));
    auto* view = qobject_cast<TaskGroupFragment*>(page->currentFragment());
    ASSERT_NE(view, nullptr);
    const QString overdue = iw::tr(QStringLiteral("to_do_overdue_task")), today = iw::tr(QStringLiteral("to_do_today_task")),
                  upcoming = iw::tr(QStringLiteral("to_do_upcoming_task"));
    const auto dated = [](const char* title, QDateTime due) {
        return std::make_shared<TaskEntity>(due.toMSecsSinceEpoch(), nowMillis(), QString::fromLatin1(title));
    };
    // The fake clock's day holds "Call the printer", the day before it "Write the report".
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(startMillis);
    // Three days ahead falls under neither overdue nor today, so this task adds the third section,
    // upcoming.
    runTask(view->onNewTask(dated("Renew the pass", now.addDays(3))));
    TaskGroupState& state = view->controller().state();
    // Waits for the titles in the state and for the tiles on screen, as the state can be ahead of
    // the widgets.
    ASSERT_TRUE(iw::test::waitUntil([&] { return state.planTitleList.items().size() == 3 && view->findChildren<ExpandTile*>().size() == 3; }));
    EXPECT_EQ(state.planTitleList.items(), (std::vector<QString>{overdue, today, upcoming}));
    EXPECT_EQ(view->completedExpander(), nullptr) << "no completed section";
    grab(QStringLiteral("todo_page_planned_sections"));

    // A new dated task opens its folded section.
    ExpandTile* upcomingTile = view->findChildren<ExpandTile*>().back();
    upcomingTile->toggle();
    ASSERT_FALSE(view->planExpander(upcoming)->isExpanded());
    // Five days ahead belongs to the same section, which was just folded: adding the task has to
    // open it again so that the new row can be seen.
    runTask(view->onNewTask(dated("Book the hall", now.addDays(5))));
    EXPECT_TRUE(view->planExpander(upcoming)->isExpanded());

    // The only task of today's section, dragged over its header, stays shown there.
    ASSERT_TRUE(iw::test::waitUntil([&] { return view->controller().getPlanTasks(today).size() == 1; }));
    const TaskPtr only = view->controller().getPlanTasks(today).front();
    // No real drag was started, so the task being moved is set by hand, and the view is rebuilt
    // with it.
    state.moveTask.setValue(only);
    view->rebuild();
    QApplication::processEvents();
    QLabel* header = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == today && label->isVisible()) header = label;
    ASSERT_NE(header, nullptr);
    QWidget* viewport = view->findChild<QScrollArea*>()->viewport();
    std::unique_ptr<QMimeData> payload(taskDragData(*only, QStringLiteral("group")));
    dragOver(viewport, viewport->mapFromGlobal(header->mapToGlobal(header->rect().center())), payload.get(), false);
    ASSERT_TRUE(view->willDropTask());
    // The section has no other task to aim at, so the drop position refers to the dragged task
    // itself.
    EXPECT_EQ(view->willDropTask()->element, only);
    QApplication::processEvents();
    EXPECT_NE(shownRow(only->taskId.value_or(QString()).toLatin1().constData()), nullptr);
    // No drop followed to clear this, so the drag is ended by hand.
    state.moveTask.setValue(nullptr);
}

TEST_F(TodoPagesTest, ADropInAGroupReordersThroughTheControllerOnce) {
    show(entry(QStringLiteral("Work")));
    auto* view = qobject_cast<TaskGroupFragment*>(page->currentFragment());
    ASSERT_NE(view, nullptr);
    TaskGroupState& state = view->controller().state();
    // Work has two open tasks; the completed one is kept in another list. The test takes their
    // order from the state and assumes none.
    ASSERT_EQ(state.taskList.items().size(), 2u);
    const TaskPtr first = state.taskList.items().front(), second = state.taskList.items().back();
    state.moveTask.setValue(first);
    std::optional<QRect> target;
    for (const auto& [t, key] : state.taskRectKeys.entries())
        if (t == second) target = key.globalRect();
    ASSERT_TRUE(target);
    QWidget* viewport = view->findChild<QScrollArea*>()->viewport();
    std::unique_ptr<QMimeData> payload(taskDragData(*first, QStringLiteral("group")));
    // The lower half of the second row: below it.
    const QPoint at = viewport->mapFromGlobal(QPoint(target->center().x(), target->bottom() - 2));
    // Hovers without dropping, so that the marked position can be checked first. The drop is then
    // sent separately at the same point.
    dragOver(viewport, at, payload.get(), false);
    ASSERT_TRUE(view->willDropTask());
    EXPECT_EQ(view->willDropTask()->element, second);
    EXPECT_EQ(view->willDropTask()->direction, DropDirection::bottom);
    QDropEvent drop(at, Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // The mark and the moved task are both cleared by the time the drop event returns, while the
    // new order arrives later and is waited for.
    EXPECT_FALSE(view->willDropTask());
    EXPECT_EQ(state.moveTask.value(), nullptr);
    EXPECT_TRUE(iw::test::waitUntil([&] {
        // Uses `sameTask` and not the pointer, so a reloaded object also counts. The size check
        // rules out a task listed twice or lost.
        return state.taskList.items().size() == 2 && state.taskList.items().front()->sameTask(*second);
    }));
}

TEST_F(TodoPagesTest, ARowEnteringItsEditLookDropsTheOpenInputRow) {
    show(virtualList(allKey));
    auto* all = qobject_cast<PCTodoAllFragment*>(page->currentFragment());
    ASSERT_NE(all, nullptr);
    // Focus moves only in the active window: the edit field taking it is what could hand over the input.
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app));
    // Taken before the click, as the reference for the check that no task was added.
    const std::size_t tasks = TodoState::get()->taskList.items().size();
    QTest::mouseClick(all->newTaskWidget()->button(), Qt::LeftButton);
    ASSERT_TRUE(all->newTaskWidget()->isEditing());
    QTest::keyClicks(all->newTaskWidget()->field(), QStringLiteral("Half typed"));
    TaskItemWidget* row = shownRow("i1");
    ASSERT_NE(row, nullptr);
    // Keeps the task itself, because the click may cause the row widget to be replaced.
    const TaskPtr clicked = row->task();
    QTest::mouseClick(row->textArea(), Qt::LeftButton);
    EXPECT_TRUE(clicked->isEdit());
    EXPECT_FALSE(all->newTaskWidget()->isEditing());
    clicked->setIsEdit(false);
    // A task handed over would be stored after the inbox's order and then listed: give it the time.
    EXPECT_FALSE(iw::test::waitUntil([&] { return TodoState::get()->taskList.items().size() != tasks; }, std::chrono::seconds(1)))
        << "no task from the dropped input";
}

// A long list builds the rows of about a screenful, in the all view and in a group's, and scrolling
// to its end shows the last task.
TEST_F(TodoPagesTest, ALongListBuildsTheRowsInViewAndScrollsToItsLastTask) {
    constexpr int longList = 2000;
    TaskList added;
    for (int i = 0; i < longList; ++i) {
        const QByteArray id = QByteArray("long") + QByteArray::number(i);
        // Without a list, all of these go to the inbox; the title equals the id.
        added.push_back(titledTask(id.constData(), id.constData(), std::nullopt));
    }
    runTask(note::injection::locator().find<DBRepository>()->addTasks(added));
    // The tasks were written straight to the database, past the controllers, so the state has to
    // be loaded again.
    runTask(TodoController::get()->loadTaskData());
    struct Case {
        const char* list;
        std::function<TaskPtr(QWidget* view)> lastTask;  // the view's last row, as its state orders them
    };
    const std::vector<Case> cases{
        {allKey,
         [](QWidget* view) {
             PCTodoAllFragment& all = *qobject_cast<PCTodoAllFragment*>(view);
             TaskPtr last;
             // Each group that has tasks overwrites the result, and empty ones are skipped, so the
             // last row of the last filled section remains.
             for (const TaskGroupPtr& g : all.controller().state().taskGroupList.items())
                 if (const TaskList tasks = all.controller().getTaskList(*g); !tasks.empty()) last = tasks.back();
             return last;
         }},
        {inboxKey,
         [](QWidget* view) {
             const TaskGroupState& state = qobject_cast<TaskGroupFragment*>(view)->controller().state();
             // The completed section lies below the open tasks, so its last task ends the view
             // whenever it has one.
             return state.taskCompletedList.items().empty() ? state.taskList.items().back() : state.taskCompletedList.items().back();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        show(virtualList(c.list));
        QWidget* view = page->currentFragment();
        auto* list = view->findChild<QScrollArea*>();
        ASSERT_TRUE(iw::test::waitUntil([&] { 
            // The scroll bar's maximum plus the viewport's height is the height of the content. It
            // has to exceed 2000 row heights even though few rows exist as widgets.
            return list->verticalScrollBar()->maximum() + list->viewport()->height() > longList * look::kRowHeight;
        })) << "the list scrolls its full length";
        QApplication::processEvents();
        const int screenful = list->viewport()->height() / look::kRowHeight;
        // Allows for the rows in view, a margin above and below, and 8 more as slack. With a
        // viewport of 600, rows of 40 and a margin of 200 this gives 15 + 10 + 8 = 33.
        const auto mostBuilt = screenful + 2 * TaskRowBand::kMargin / look::kRowHeight + 8;
        // The lower bound matters as well: with too few rows the viewport would show gaps.
        EXPECT_GE(view->findChildren<TaskItemWidget*>().size(), screenful);
        EXPECT_LE(view->findChildren<TaskItemWidget*>().size(), mostBuilt) << "the rows in view and a margin";

        const TaskPtr last = c.lastTask(view);
        ASSERT_NE(last, nullptr);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        EXPECT_TRUE(iw::test::waitUntil([&] {
            // The temporary byte array lives to the end of this statement, so the pointer is valid
            // for the whole call.
            const TaskItemWidget* row = shownRow(last->taskId.value_or(QString()).toLatin1().constData());
            // The row must lie entirely inside the viewport; one cut off at the lower edge does
            // not count.
            return row && list->viewport()->rect().contains(QRect(row->mapTo(list->viewport(), QPoint()), row->size()));
        })) << "the last task in view at the end";
        // Holds after the jump to the end only if the rows built at the top were given up again.
        EXPECT_LE(view->findChildren<TaskItemWidget*>().size(), mostBuilt);
    }
}

}  // namespace
}  // namespace iw::calendar::test
