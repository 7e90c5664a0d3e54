// The all-tasks controller over the registered to-do database, headless: its sections and move
// targets, the trim after a completion, the selection by clicks and presses on drawn rows, drops,
// the due-date reset, and the move of a former account's rows into the signed-out database.

#include "todo_fixture.h"
#include "todo_screens.h"

#include "calendar/app/controllers/todo_controller.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/injection.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"
#include "test_support/wait_until.h"

#include <QMouseEvent>
#include <QWidget>

namespace iw::calendar::test {
namespace {

using iw::test::waitUntil;

TaskPtr orderedTask(const char* id, std::optional<QString> list, bool open = true, std::int64_t sort = 0) {
    auto made = std::make_shared<TaskEntity>(std::nullopt, startMillis, QStringLiteral("Task ") + QLatin1String(id));
    made->taskId = QString::fromLatin1(id);
    made->taskListId = std::move(list);
    made->status = open ? statusNeedsAction : statusCompleted;
    made->sort = sort;
    return made;
}

// Work: w1, w2 open, w3 completed; Home: h1 open; the inbox: i1 open.
class TodoAllControllerTest : public TodoTest {
protected:
    TodoAllControllerTest() {
        // The inbox and the other virtual lists are found by their translated names, so the
        // language is fixed before they are loaded.
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        injection::init();
        db = note::injection::locator().find<DBRepository>();
        runTask(db->addTaskGroupList({group("g1", "Work", 10), group("g2", "Home", 20)}));
        // The last argument orders tasks within a list: w1 has 0 and w2 has 1, so w1 comes first.
        runTask(db->addTasks({orderedTask("w1", QStringLiteral("g1"), true, 0), orderedTask("w2", QStringLiteral("g1"), true, 1),
                              orderedTask("w3", QStringLiteral("g1"), false), orderedTask("h1", QStringLiteral("g2")), orderedTask("i1", std::nullopt)}));
        reload();
        all = TodoAllController::get();
    }
    ~TodoAllControllerTest() override {
        removeTodoScreens();
        runTask(injection::unregister());
        DependencyRegistry::instance().remove<TodoState>({}, RemoveMode::force);
    }
    // The load brings in the rows and the recount then sets each list's number of open tasks. In
    // that order, since the count is made over what was loaded.
    void reload() {
        runTask(main_.loadTaskData());
        main_.refreshTaskGroupNum();
    }
    TodoState& todo() const { return *TodoState::get(); }
    TaskAllState& state() const { return all->state(); }
    TaskGroupPtr entry(const QString& title) const {
        for (const TaskGroupPtr& g : todo().taskGroupList.items())
            if (g->title() == title) return g;
        return nullptr;
    }
    TaskGroupPtr virtualList(const char* key) const { return entry(iw::tr(QString::fromLatin1(key))); }
    TaskPtr held(const char* id) const {
        for (const TaskPtr& t : todo().taskList.items())
            if (t->taskId == QLatin1String(id)) return t;
        return nullptr;
    }
    // The controller follows this value; the state is read right after it without any further
    // call.
    void show(const TaskGroupPtr& entry) { todo().viewTaskGroup.setValue(entry); }
    static QStringList ids(const ui::ObservableList<TaskPtr>& list) { return idsOf(list.items()); }

    std::shared_ptr<DBRepository> db;
    TodoController main_;
    std::shared_ptr<TodoAllController> all;
};

TEST_F(TodoAllControllerTest, SectionsAndTargetsOfBothViewsAndNothingWhileAUserGroupIsShown) {
    const QString inbox = iw::tr(QStringLiteral("to_do_inbox"));
    const struct {
        const char* shown;
        TaskGroupType type;
        // The completed view shows a section only for Work, as w3 is the one completed task. Home
        // and the inbox have none.
        QStringList sections;
        QStringList tasks;
    } rows[] = {
        {allKey, TaskGroupType::all, {inbox, "Work", "Home"}, {"w1", "w2", "h1", "i1"}},
        {completedKey, TaskGroupType::completed, {"Work"}, {"w3"}},
    };
    for (const auto& row : rows) {
        show(virtualList(row.shown));
        EXPECT_EQ(state().taskGroupType, row.type) << row.shown;
        EXPECT_EQ(titlesOf(state().taskGroupList.items()), row.sections) << row.shown << ": never the planned list";
        // The move targets are the same in both views and do not depend on which sections have
        // tasks.
        EXPECT_EQ(titlesOf(state().moveGroupList.items()), (QStringList{inbox, "Work", "Home"})) << row.shown;
        EXPECT_EQ(ids(state().taskList), row.tasks) << row.shown;
    }

    // The inbox is a section only while it has open tasks; it stays a target.
    const TaskPtr done = held("i1")->clone();
    // The clone is written straight to the database, past the controller, so neither the task in
    // memory nor the sections change until the reload.
    done->status = statusCompleted;
    runTask(db->updateTask(done));
    // The all view has to be shown before the reload, because a reload refreshes this state only
    // while one of its own views is shown.
    show(virtualList(allKey));
    reload();
    EXPECT_EQ(titlesOf(state().taskGroupList.items()), (QStringList{"Work", "Home"}));
    EXPECT_EQ(titlesOf(state().moveGroupList.items()).front(), inbox);

    // With Work shown, w4 is added and loaded, yet the list keeps the three open tasks from
    // before.
    show(entry(QStringLiteral("Work")));
    runTask(db->addTasks({orderedTask("w4", QStringLiteral("g1"))}));
    reload();
    EXPECT_EQ(ids(state().taskList), (QStringList{"w1", "w2", "h1"})) << "a user group shown: the state stays";
}

TEST_F(TodoAllControllerTest, ACompletedTaskLeavesAtOnceWithItsSectionWhenItWasTheLastOpenOne) {
    show(virtualList(allKey));
    // Hands over a changed clone, as a task row does, so the task in memory changes only if the
    // controller updates it.
    const auto complete = [&](const char* id) {
        const TaskPtr copy = held(id)->clone();
        copy->status = statusCompleted;
        runTask(all->updateTaskStatus(copy));
    };
    complete("w1");
    EXPECT_EQ(ids(state().taskList), (QStringList{"w2", "h1", "i1"}));
    // Work had two open tasks, w1 and w2; one is left, so its section stays.
    EXPECT_EQ(entry(QStringLiteral("Work"))->taskNum(), 1);
    // h1 was Home's one open task. No reload follows, so the section has to be dropped by the
    // completion itself.
    complete("h1");
    EXPECT_EQ(ids(state().taskList), (QStringList{"w2", "i1"}));
    EXPECT_FALSE(titlesOf(state().taskGroupList.items()).contains(QStringLiteral("Home"))) << "its section went before any recount";
    // Completing a task takes it out of the view but keeps its row: all five are still stored.
    EXPECT_EQ(runTask(db->getTasks()).size(), 5u);
    EXPECT_EQ(held("h1")->status, statusCompleted);
}

TEST_F(TodoAllControllerTest, ClicksAndPressesSelect) {
    show(virtualList(allKey));
    const TaskPtr w1 = held("w1"), w2 = held("w2"), h1 = held("h1"), i1 = held("i1");
    // The ids come in the order the tasks were selected, which the comparisons below rely on.
    const auto selected = [&] { return ids(state().selectedTasks); };

    all->onSelectTask(w1);
    all->onSelectTask(w2);
    EXPECT_EQ(selected(), (QStringList{"w1", "w2"}));
    all->onSelectTask(w1);
    EXPECT_EQ(selected(), QStringList{"w2"}) << "Ctrl+click on a selected task";
    EXPECT_FALSE(w1->isSelected());
    all->clearTaskSelectState();
    EXPECT_TRUE(selected().isEmpty());
    // The mark on each task and the list of selected tasks are two records of the same thing, so
    // both are checked.
    EXPECT_FALSE(w2->isSelected());

    // Clears first because onSelectTask toggles: a task that is still selected would be taken out
    // instead of added.
    const auto selectThree = [&] {
        all->clearTaskSelectState();
        for (const TaskPtr& t : {w1, w2, h1}) all->onSelectTask(t);
    };
    selectThree();
    all->onRightTask(i1);
    EXPECT_EQ(selected(), QStringList{"i1"}) << "a secondary click on an unselected task";
    EXPECT_FALSE(w1->isSelected() || w2->isSelected() || h1->isSelected());
    all->onSelectTask(w1);
    all->onSelectTask(w2);
    // i1 was left selected by the secondary click, and three more are added to it, which is why it
    // comes first in the list of four.
    all->onSelectTask(h1);
    all->onRightTask(w2);
    EXPECT_EQ(selected(), (QStringList{"i1", "w1", "w2", "h1"})) << "on a selected one: all four";

    // Rows drawn one below the other: w1 (Work), h1 (Home).
    QWidget page;
    // The w1 row covers y from 0 to 39 and the h1 row from 40 to 79; the rest of the page down to
    // 199 is empty.
    page.setGeometry(0, 0, 300, 200);
    auto* w1Row = new QWidget(&page);
    w1Row->setGeometry(0, 0, 300, 40);
    auto* h1Row = new QWidget(&page);
    h1Row->setGeometry(0, 40, 300, 40);
    page.show();
    // The controller finds the row under a press through these entries, so a task without one
    // could not be hit.
    state().taskRectKeys.put(w1, RectKey(w1Row));
    state().taskRectKeys.put(h1, RectKey(h1Row));
    // The event is built by hand and passed to the controller, not sent through the page. The
    // global position is mapped from the page, so it can be matched with where the rows are on
    // screen.
    const auto press = [&](int y, Qt::MouseButton button) {
        const QPointF at = page.mapToGlobal(QPointF(10, y));
        all->onCheckClickTaskItem(QMouseEvent(QEvent::MouseButtonPress, QPointF(10, y), at, at, button, button, Qt::NoModifier));
    };
    press(10, Qt::LeftButton);
    EXPECT_EQ(selected().size(), 4) << "a primary press on a row leaves it to the row";
    press(10, Qt::RightButton);
    EXPECT_EQ(selected().size(), 4) << "a secondary press on a selected row keeps the selection";
    // y = 150 is below both rows, so no task is hit and the selection is cleared.
    press(150, Qt::LeftButton);
    EXPECT_TRUE(selected().isEmpty()) << "a press in empty space";

    selectThree();
    // The row stays registered and y = 50 still falls inside it, so its position alone would count
    // as a hit. The folded section makes it count as empty space.
    entry(QStringLiteral("Home"))->isExpand = false;
    press(50, Qt::LeftButton);
    EXPECT_TRUE(selected().isEmpty()) << "a press on a row of a folded section";
}

TEST_F(TodoAllControllerTest, ADropOnItselfDoesNothingAboveARowOfAnotherSectionMovesItThere) {
    show(virtualList(allKey));
    const TaskPtr w1 = held("w1");
    // The task is both the dragged one and the target, so it must keep its list.
    runTask(all->onDragTask(w1, DragAndDropElement<TaskPtr>{w1, DropDirection::top}));
    EXPECT_EQ(held("w1")->taskListId, QStringLiteral("g1"));

    // h1 has sort 0 and h2 has 1, which leaves no whole number between them for w1. The drop still
    // has to put it there.
    runTask(db->addTasks({orderedTask("h2", QStringLiteral("g2"), true, 1)}));
    reload();
    runTask(all->onDragTask(w1, DragAndDropElement<TaskPtr>{held("h2"), DropDirection::top}));
    // Reads the stored order back, so the expected order is the one in the database and not just
    // the one in memory.
    reload();
    TaskList home = all->getTaskList(*entry(QStringLiteral("Home")));
    EXPECT_EQ(idsOf(home), (QStringList{"h1", "w1", "h2"})) << "in Home, directly above h2";
}

TEST_F(TodoAllControllerTest, ClearingTheDueDatePassesNoneAndKeepsTheSelection) {
    show(virtualList(allKey));
    const TaskPtr dated = held("w1");
    runTask(all->onResetDate(QDateTime::fromMSecsSinceEpoch(startMillis + 86'400'000)));  // nothing selected: no change
    // Without a selection the reset above had nothing to act on; from here on w1 is the one task
    // it applies to.
    all->onSelectTask(dated);
    runTask(all->onResetDate(QDateTime::fromMSecsSinceEpoch(startMillis + 86'400'000)));
    EXPECT_GT(dated->dueTimeOrZero(), 0);
    // No value clears the date, which then reads as 0. Unlike in the planned view, the task still
    // belongs to this view, so it stays selected.
    runTask(all->onResetDate(std::nullopt));
    EXPECT_EQ(dated->dueTimeOrZero(), 0);
    EXPECT_EQ(ids(state().selectedTasks), QStringList{"w1"});
    EXPECT_TRUE(dated->isSelected());
    const TaskList stored = runTask(db->getTasks());
    // Looked up by id, so the check does not depend on the order of the rows.
    const auto w1Row = std::find_if(stored.begin(), stored.end(), [](const TaskPtr& t) { return t->taskId == QLatin1String("w1"); });
    ASSERT_NE(w1Row, stored.end());
    EXPECT_EQ((*w1Row)->dueTimeOrZero(), 0);
}

TEST_F(TodoAllControllerTest, ANewTaskGoesToTheInboxAppearsAfterTheReloadAndAsksForASync) {
    show(virtualList(allKey));
    // Created after the fixture's load, so it hears just what adding the task sends.
    BusRecorder recorder;
    // It has no creation time and no id. The controller fills in the id on this same object, from
    // the title and the fake clock's time.
    auto made = std::make_shared<TaskEntity>(std::nullopt, std::nullopt, QStringLiteral("Buy milk"));
    // Set on purpose, to show that a task added from the all view goes to the inbox whatever list
    // it names.
    made->taskListId = QStringLiteral("g1");
    runTask(all->onNewTask(made));
    ASSERT_TRUE(waitUntil([&] { return recorder.lines.size() >= 2; }));
    EXPECT_EQ(recorder.lines, (QStringList{mainEvent(TodoMainEventAction::loadTaskData), mainEvent(TodoMainEventAction::syncTaskData)}));
    EXPECT_EQ(made->taskId, makeTodoId(QStringLiteral("Buy milk"), startMillis));
    // The controller only asks for a reload through the bus, so the test does it before looking
    // the task up.
    reload();
    // The temporary Latin-1 bytes live until the end of the full expression, long enough for the
    // lookup.
    ASSERT_TRUE(held(made->taskId->toLatin1().constData()));
    EXPECT_FALSE(held(made->taskId->toLatin1().constData())->taskListId) << "in the inbox";
    EXPECT_TRUE(ids(state().taskList).contains(*made->taskId));
}

// The former account's folder "42", written by our own code: two synced tasks, a deletion mark
// and a group.
class MergeToDefaultTest : public TodoAllControllerTest {
protected:
    MergeToDefaultTest() {
        // The callback holds its own share of the list, so the list stays valid for as long as the
        // callback is registered, even after the fixture is gone.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("updateTab"), [tabs = tabs](const QVariant& index) { *tabs << index.toInt(); });
    }
    // The factory is a singleton, so the callback is replaced with one that does nothing;
    // otherwise later tests would go on recording into this list.
    ~MergeToDefaultTest() override { FileOpenServiceFactory::instance().registerCallback(QStringLiteral("updateTab"), [](const QVariant&) {}); }
    void writeFormerAccount() {
        // Opens the calendar database of account "42", a different file from the one the
        // controller works on.
        CalendarDatabase former(_openConnection(QStringLiteral("42")));
        std::vector<TaskData> rows{taskRow("a1", "Alpha", QStringLiteral("f1")), taskRow("a2", "Beta"), taskRow("gone", "Gone")};
        // All rows start as synced, so that the cleared flag after the move can be seen.
        for (TaskData& row : rows) row.hasSync = true;
        // The last row, "gone", is the one that carries the deletion mark.
        rows.back().deleted = true;
        runTask(former.insertTasks(rows));
        TaskGroupData list = groupRow(QStringLiteral("f1"), QStringLiteral("Former"));
        list.hasSync = true;
        runTask(former.insertTaskGroup({list}));
        // Closed before the merge, which opens the same file itself.
        runTask(former.close());
    }

    std::shared_ptr<QList<int>> tabs = std::make_shared<QList<int>>();
};

TEST_F(MergeToDefaultTest, AnEmptyIdOrAnAccountWithoutRowsChangesNothing) {
    // Compared by number of rows: five from the fixture, before and after.
    const std::size_t before = runTask(db->getTasks()).size();
    runTask(all->showMergeToDefaultDialog(QString()));
    // Nothing was written for account "77", so there are no rows to move.
    runTask(all->showMergeToDefaultDialog(QStringLiteral("77")));
    EXPECT_TRUE(tabs->isEmpty()) << "no tab switch";
    EXPECT_EQ(runTask(db->getTasks()).size(), before);
}

TEST_F(MergeToDefaultTest, TheRowsMoveAsNeverSyncedWithoutDeletionMarks) {
    writeFormerAccount();
    // Starts after the former account is written, so just the merge's own events are recorded.
    BusRecorder recorder;
    runTask(all->showMergeToDefaultDialog(QStringLiteral("42")));
    // One switch to the tab with index 1, and no second one.
    EXPECT_EQ(*tabs, QList<int>{1});
    ASSERT_TRUE(waitUntil([&] { return recorder.lines.size() >= 2; }));
    EXPECT_EQ(recorder.lines, (QStringList{mainEvent(TodoMainEventAction::loadTaskData), mainEvent(TodoMainEventAction::syncTaskData)}));

    // Reads the file from outside, so the check covers what was really stored. "gone" is among the
    // ids asked for, so its absence from the output shows that it was not moved. The results of
    // both queries follow each other in one output.
    const ProgramResult current = sqlcipher(note::injection::locator().find<DBDatasource>()->calendarDatabase()->filePath(),
                                            QStringLiteral("SELECT task_id, has_sync FROM task WHERE task_id IN ('a1','a2','gone') ORDER BY task_id;"
                                                           "SELECT task_list_id, has_sync FROM task_group WHERE task_list_id = 'f1';"));
    EXPECT_EQ(current.output, QStringLiteral("a1|0\na2|0\nf1|0\n"));
    const ProgramResult former = sqlcipher(supportPath(QStringLiteral("42/en_calendar_db.sqlite")),
                                           QStringLiteral("SELECT COUNT(*) FROM task; SELECT COUNT(*) FROM task_group;"));
    // Both tables of the former account are empty afterwards. That includes the row with the
    // deletion mark, which was dropped and not carried over.
    EXPECT_EQ(former.output, QStringLiteral("0\n0\n"));
}

}  // namespace
}  // namespace iw::calendar::test
