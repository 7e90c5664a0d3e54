// The task-group controller over the registered to-do database, headless: the planned view's
// sections, its drops, date resets and secondary clicks, the move targets of the inbox and the
// planned list, and the delete of the shown group from its page.

#include "todo_fixture.h"
#include "todo_screens.h"

#include "calendar/app/controllers/todo_controller.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/injection.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"

namespace iw::calendar::test {
namespace {

// Local 00:01 of the fake clock's day.
std::int64_t todayAtOneMinute() {
    // The day is taken in local time, so the result lies on the clock's local day in whatever zone
    // the test runs. The planned view is expected to file it under today even when that minute has
    // already passed.
    return QDateTime(QDateTime::fromMSecsSinceEpoch(startMillis).date(), QTime(0, 1)).toMSecsSinceEpoch();
}

// Without a list the task belongs to the inbox, and without a due time it is undated. The creation
// time is the same for all, so the tasks differ by id, title, list, date and status.
TaskPtr dueTask(const char* id, std::optional<QString> list, std::optional<std::int64_t> due = std::nullopt, bool open = true) {
    auto made = std::make_shared<TaskEntity>(due, startMillis, QStringLiteral("Task ") + QLatin1String(id));
    made->taskId = QString::fromLatin1(id);
    made->taskListId = std::move(list);
    made->status = open ? statusNeedsAction : statusCompleted;
    return made;
}

// Work (synced): overdue, today, upcoming, done (completed, dated); Home (never synced): home
// (open), homeDone; the inbox: undated.
class TaskGroupControllerTest : public TodoTest {
protected:
    TaskGroupControllerTest() {
        // Section titles and virtual list names are looked up through translations, so the locale
        // is fixed before anything is loaded.
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        injection::init();
        db = note::injection::locator().find<DBRepository>();
        // The last argument marks Work as synced. The deletion test depends on that difference
        // between Work and Home.
        runTask(db->addTaskGroupList({group("g1", "Work", 10, true), group("g2", "Home", 20)}));
        const QString work = QStringLiteral("g1"), home = QStringLiteral("g2");
        // "done" is due at the clock's own time but is completed, so it must stay out of the today
        // section. "home" is open but has no date, so it belongs to no section either.
        runTask(db->addTasks({dueTask("overdue", work, startMillis - dayMillis), dueTask("today", work, todayAtOneMinute()),
                              dueTask("upcoming", work, startMillis + 7 * dayMillis), dueTask("done", work, startMillis, false),
                              dueTask("home", home), dueTask("homeDone", home, std::nullopt, false), dueTask("undated", std::nullopt)}));
        // Rows written through the repository reach the lists the controller works on only through
        // this load.
        runTask(main_.loadTaskData());
        controller = TaskGroupController::get();
    }
    ~TaskGroupControllerTest() override {
        removeTodoScreens();
        runTask(injection::unregister());
        DependencyRegistry::instance().remove<TodoState>({}, RemoveMode::force);
    }
    TodoState& todo() const { return *TodoState::get(); }
    TaskGroupState& state() const { return controller->state(); }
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
    // Nothing else is called to refresh the controller: it follows this value, and the tests read
    // its state right after the change.
    void show(const TaskGroupPtr& entry) { todo().viewTaskGroup.setValue(entry); }
    // Sorted, so that the comparisons do not depend on the order the database returns the rows in.
    // Tasks marked as deleted are left out by the query.
    QStringList stored() {
        QStringList ids;
        for (const TaskPtr& t : runTask(db->getAllNotDeleteTask())) ids << t->taskId.value_or(QString());
        ids.sort();
        return ids;
    }
    static QStringList ids(const ui::ObservableList<TaskPtr>& list) { return idsOf(list.items()); }

    std::shared_ptr<DBRepository> db;
    TodoController main_;
    std::shared_ptr<TaskGroupController> controller;
};

TEST_F(TaskGroupControllerTest, ThePlannedViewSortsOpenDatedTasksIntoItsSections) {
    // Of the seven stored tasks three are both open and dated, and they land in one section each:
    // a day before the clock, on its day, and seven days after it.
    show(virtualList(plannedKey));
    EXPECT_EQ(state().taskGroupType, TaskGroupType::planning);
    EXPECT_EQ(ids(state().overdueTaskList), QStringList{"overdue"});
    EXPECT_EQ(ids(state().todayTaskList), QStringList{"today"});
    EXPECT_EQ(ids(state().upcomingTaskList), QStringList{"upcoming"});
    // The planned view fills its three section lists, while the two lists used by the other views
    // stay empty.
    EXPECT_TRUE(state().taskList.items().empty() && state().taskCompletedList.items().empty());
    const QString overdue = iw::tr(QStringLiteral("to_do_overdue_task")), today = iw::tr(QStringLiteral("to_do_today_task"));
    EXPECT_EQ(state().planTitleList.items(), (std::vector<QString>{overdue, today, iw::tr(QStringLiteral("to_do_upcoming_task"))}));
    // Each task also carries the title of the section it was put in, which must match the entry in
    // planTitleList.
    EXPECT_EQ(held("today")->planGroupTitle, today);

    // Reopen nothing, drop "upcoming" out: an empty section has no title.
    held("upcoming")->setIsSelected(true);
    // The reset applies to the selected tasks, and no value means that the date is cleared.
    // "upcoming" was the one task of its section, so the section's title has to go as well.
    runTask(controller->onResetDate(std::nullopt));
    EXPECT_EQ(state().planTitleList.items(), (std::vector<QString>{overdue, today}));
    EXPECT_TRUE(state().upcomingTaskList.items().empty()) << "a task whose date was cleared leaves the sections";
    EXPECT_FALSE(held("upcoming")->isSelected()) << "and the selection";
    EXPECT_EQ(held("upcoming")->dueTimeOrZero(), 0);
}

TEST_F(TaskGroupControllerTest, APlannedDropOntoAnotherSectionsRowChangesNothing) {
    show(virtualList(plannedKey));
    const TaskPtr today = held("today"), upcoming = held("upcoming");
    // Remembered before the drop, since the controller may work on this very object.
    const std::int64_t sort = today->plannedSort, due = today->dueTimeOrZero();
    // Today's task is dropped above the row seven days later. Accepting it would need a new due
    // date, so neither the sort value nor the date may change.
    runTask(controller->onMoveSortTask(today, DragAndDropElement<TaskPtr>{upcoming, DropDirection::top}));
    EXPECT_EQ(today->plannedSort, sort);
    EXPECT_EQ(today->dueTimeOrZero(), due);
    EXPECT_EQ(ids(state().todayTaskList), QStringList{"today"});
    EXPECT_EQ(ids(state().upcomingTaskList), QStringList{"upcoming"});
}

TEST_F(TaskGroupControllerTest, ASecondaryClickInThePlannedViewLeavesOnlyThatTaskSelected) {
    show(virtualList(plannedKey));
    held("overdue")->setIsSelected(true);
    held("upcoming")->setIsSelected(true);
    // "today" is not among the two selected tasks, so the click replaces the selection instead of
    // adding to it.
    controller->onRightTask(held("today"));
    EXPECT_EQ(idsOf(controller->getSelectedTasks()), QStringList{"today"});
    controller->onRightTask(held("today"));
    EXPECT_EQ(idsOf(controller->getSelectedTasks()), QStringList{"today"}) << "on a selected task: no change";
}

TEST_F(TaskGroupControllerTest, TheInboxAndThePlannedListMoveOnlyToUserGroups) {
    const struct {
        const char* key;
        QStringList targets;
        // The expected ids in taskList. It is empty for the planned list, whose tasks sit in the
        // section lists instead.
        QStringList open;
    } rows[] = {{inboxKey, {"Work", "Home"}, {"undated"}}, {plannedKey, {"Work", "Home"}, {}}};
    for (const auto& row : rows) {
        show(virtualList(row.key));
        // The virtual list being shown is not offered as a target, so from the inbox there is no
        // inbox to move to.
        EXPECT_EQ(titlesOf(state().moveGroupList.items()), row.targets) << row.key;
        EXPECT_EQ(ids(state().taskList), row.open) << row.key;
    }
    show(entry(QStringLiteral("Work")));
    EXPECT_EQ(state().taskGroupType, TaskGroupType::user);
    // From a user group the inbox becomes a target, and the group itself drops out: with Work
    // shown, Home is what remains of the two.
    EXPECT_EQ(titlesOf(state().moveGroupList.items()), (QStringList{iw::tr(QStringLiteral("to_do_inbox")), "Home"}));
    EXPECT_EQ(ids(state().taskCompletedList), QStringList{"done"});
}

TEST_F(TaskGroupControllerTest, DeletingTheShownGroupKeepsTheCompletedTasksOfASyncedOneOnly) {
    show(entry(QStringLiteral("Work")));
    runTask(controller->onDeleteTaskGroup());
    EXPECT_TRUE(state().taskList.items().empty());
    // Work's three open tasks are gone and "done" is left. "home", "homeDone" and "undated" belong
    // elsewhere and are not touched.
    EXPECT_EQ(stored(), (QStringList{"done", "home", "homeDone", "undated"})) << "synced: its completed task stays";

    show(entry(QStringLiteral("Home")));
    // Home has one open and one completed task. Without a synced list the completed one is not
    // kept, so the four stored ids shrink to two.
    runTask(controller->onDeleteTaskGroup());
    EXPECT_EQ(stored(), (QStringList{"done", "undated"})) << "never synced: all of its tasks go";
}

}  // namespace
}  // namespace iw::calendar::test
