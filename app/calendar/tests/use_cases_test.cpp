// The editing, moving and group use cases on a real database; every row is read back from a
// new database object on the same file.

#include "todo_fixture.h"

#include "calendar/common/time_utils.h"
#include "calendar/domain/db_usecase/move_use_cases.h"
#include "calendar/domain/db_usecase/task_group_use_cases.h"
#include "calendar/domain/db_usecase/task_use_cases.h"
#include "lib_base/database/native_connection.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"

#include <QHash>

#include <atomic>

namespace iw::calendar::test {
namespace {

// Takes the local calendar day of the fixture's startMillis, not the day the machine runs on, so
// due times land on the same "today" whenever the tests run.
std::int64_t localToday(int hour) {
    return QDateTime(QDateTime::fromMSecsSinceEpoch(startMillis).date(), QTime(hour, 0)).toMSecsSinceEpoch();
}

SharedTaskList shared(TaskList tasks) { return std::make_shared<TaskList>(std::move(tasks)); }

// Each test follows the same path: store() puts the starting rows in, later() moves the clock so
// that new stamps differ from old ones, a use case runs, and storedTasks() or storedGroups() reads
// the result back. The entities given to store() are the ones the use cases then change in memory,
// so tests can compare memory with the stored rows.
class UseCasesTest : public TodoTest {
protected:
    UseCasesTest() {
        open();
        repo_ = repository();
    }
    // The statement probe is set through a static function and outlives a test object. Clearing it
    // here also covers a test that an ASSERT ended early, so a throwing probe can't leak into the
    // next test.
    ~UseCasesTest() override { db::NativeConnection::setStatementProbeForTests({}); }

    void store(const TaskList& tasks) { runTask(repo_->addTasks(tasks)); }
    // The stored rows by task id, read by a new database object.
    QHash<QString, TaskData> storedTasks() {
        // The database is replaced first and repo_ is fetched again after it, so that both belong
        // to the new object. Call this only after the writes under test have finished.
        reopen();
        repo_ = repository();
        QHash<QString, TaskData> rows;
        // QHash::insert replaces the value of a key it already has, so two rows with one task id
        // would show here as a single entry.
        for (const TaskData& row : runTask(database_->getAllTasks())) rows.insert(row.taskId, row);
        return rows;
    }
    QHash<QString, TaskGroupData> storedGroups() {
        reopen();
        repo_ = repository();
        QHash<QString, TaskGroupData> rows;
        // A group row without an id is kept under the empty string, so several such rows would
        // collapse into one.
        for (const TaskGroupData& row : runTask(database_->getAllTaskGroup())) rows.insert(row.taskListId.value_or(QString()), row);
        return rows;
    }
    std::int64_t now() const { return nowMillis(); }
    // One second is enough to tell a stamp written by the use case, now(), from one left over from
    // storing, startMillis.
    void later() { clock_.advance(std::chrono::milliseconds(1000)); }

    std::shared_ptr<DBRepositoryImpl> repo_;
};

// One insert has to renumber two independent orders: sort inside the task's list and plannedSort
// inside its day. The list goes from a0 b1 c2 to new0 a1 b2 c3, and the day from today0 to new0
// today1.
TEST_F(UseCasesTest, ANewTaskOpensItsListAndItsDay) {
    const TaskList list{task("a", 0), task("b", 1), task("c", 2)};
    const TaskPtr dueToday = task("today");
    dueToday->dueTime = localToday(20);
    dueToday->plannedSort = 0;
    store(list);
    store({dueToday});
    later();
    // The position 7 must not survive: the use case assigns the place itself, and the row is
    // expected with sort 0.
    const TaskPtr added = task("new", 7);
    added->dueTime = localToday(8);
    InsertLocalTaskUseCase insert(repo_);
    // The second argument is the list the task joins, the third the tasks its day section is taken
    // from. The task "today" is only in the third, so it is renumbered by plannedSort alone.
    const Either<QString> inserted = runTask(insert.call({added, shared(list), shared({list[0], list[1], list[2], dueToday})}));
    ASSERT_TRUE(inserted.isValue());
    EXPECT_EQ(inserted.valueRef(), QStringLiteral("succes"));

    // On a const QHash, operator[] gives a default-constructed TaskData for an id without a row
    // and inserts nothing.
    const auto rows = storedTasks();
    EXPECT_EQ(rows["new"].sort, 0);
    EXPECT_EQ(rows["a"].sort, 1);
    EXPECT_EQ(rows["b"].sort, 2);
    EXPECT_EQ(rows["c"].sort, 3);
    // The shifted rows carry the same sortTime as the new one, because the clock has not moved
    // since the call. Their lastModified stays at the time they were stored.
    for (const char* id : {"new", "a", "b", "c"}) EXPECT_EQ(rows[id].sortTime, now()) << id;
    EXPECT_EQ(rows["a"].lastModified, startMillis) << "shifting is no edit";
    EXPECT_EQ(rows["new"].plannedSort, 0);
    EXPECT_EQ(rows["today"].plannedSort, 1) << "the new task opens today's section";
}

// Three changes with different effects on plannedSort: a new hour on the same day and a cleared
// date leave it alone, while a new day puts the task at the front of that day's section.
TEST_F(UseCasesTest, DueTimeChangesAreStoredAndTheSectionRenumberedOnANewDay) {
    const TaskPtr morning = task("morning");
    morning->dueTime = localToday(9);
    morning->plannedSort = 3;
    const TaskPtr cleared = task("cleared");
    cleared->dueTime = localToday(11);
    cleared->plannedSort = 2;
    const TaskPtr moved = task("moved");
    moved->dueTime = localToday(12);
    const TaskPtr tomorrow = task("tomorrow");
    tomorrow->dueTime = localToday(10) + dayMillis;
    store({morning, cleared, moved, tomorrow});
    const SharedTaskList all = shared({morning, cleared, moved, tomorrow});
    later();
    UpdateTaskDueTimeUseCase due(repo_);
    struct Row {
        const char* name;
        TaskPtr task;
        std::optional<std::int64_t> newDue;
    } rows[] = {
        {"09:00 to 18:00 of the same day", morning, localToday(18)},
        {"cleared", cleared, std::nullopt},
        {"to tomorrow", moved, localToday(15) + dayMillis},
    };
    // The calls run in this order on the same entities and the same list, so each one sees what
    // the calls before it changed in memory.
    for (const Row& r : rows) {
        std::optional<QDateTime> date;
        // An empty date is the request to clear the due time. It ends up in the row as 0, not as a
        // missing value.
        if (r.newDue) date = QDateTime::fromMSecsSinceEpoch(*r.newDue);
        ASSERT_TRUE(runTask(due.call({{r.task}, date, all})).isValue()) << r.name;
    }
    const auto stored = storedTasks();
    EXPECT_EQ(stored["morning"].dueTime, localToday(18));
    EXPECT_EQ(stored["morning"].plannedSort, 3) << "the same day keeps its place";
    EXPECT_EQ(stored["cleared"].dueTime, 0);
    EXPECT_EQ(stored["cleared"].plannedSort, 2) << "clearing keeps the planned numbers";
    EXPECT_EQ(stored["moved"].dueTime, localToday(15) + dayMillis);
    // The section is not ordered by hour: moved is due at 15:00 and still takes 0, which pushes
    // the task due at 10:00 to 1.
    EXPECT_EQ(stored["moved"].plannedSort, 0);
    EXPECT_EQ(stored["tomorrow"].plannedSort, 1);
    EXPECT_EQ(stored["moved"].lastModified, now());
    EXPECT_EQ(moved->plannedSort, 0) << "memory takes what was stored";
}

TEST_F(UseCasesTest, ATitleAndDayEditStoresWhatMemoryHolds) {
    const TaskPtr held = task("t1");
    held->dueTime = localToday(9);
    store({held});
    // The edit is made on a clone so that held still has the old title and day when the use case
    // runs, and the change can be told from the pair.
    const TaskPtr edited = held->clone();
    edited->title = QStringLiteral("Renamed");
    edited->dueTime = localToday(9) + 2 * dayMillis;
    later();
    UpdateTaskUseCase update(repo_);
    // After the call held must have taken over the edited values, since it is the object the list
    // in memory points to.
    ASSERT_TRUE(runTask(update.call({edited, held, shared({held})})).isValue());
    EXPECT_EQ(held->title, QStringLiteral("Renamed"));
    EXPECT_EQ(held->dueTime, edited->dueTime);
    const TaskData stored = storedTasks()["t1"];
    // The expected row is built from edited after the call, so whatever the use case changes while
    // storing has to be set on edited as well, or the comparison of the whole record fails. Only
    // the row id is taken from the database.
    TaskData expected = edited->toData(0);
    expected.id = stored.id;
    EXPECT_EQ(stored, expected) << stored.toString().toStdString();
}

// A status change moves the task between two lists in memory and numbers it by the order of the
// list it enters: completing puts it at the front by sortCompleted, reopening at the end by sort.
TEST_F(UseCasesTest, CompletingAndReopeningMoveBetweenTheLists) {
    const TaskPtr only = task("only", 0);
    const TaskList done{task("d0", 0, statusCompleted), task("d1", 1, statusCompleted)};
    done[0]->sortCompleted = 0;
    done[1]->sortCompleted = 1;
    store({only, done[0], done[1]});
    const SharedTaskList open = shared({only});
    const SharedTaskList completed = shared(done);
    later();
    UpdateTaskStatusUseCase status(repo_);
    // Only the clone has the new status. The original is still in the open list, and the use case
    // has to find and remove it there by what the two share.
    const TaskPtr completing = only->clone();
    completing->status = statusCompleted;
    ASSERT_TRUE(runTask(status.call({completing, open, completed})).isValue());
    EXPECT_TRUE(open->empty());
    EXPECT_EQ(idsOf(*completed), (QStringList{"only", "d0", "d1"}));

    const TaskList reopenedInto{task("o0", 0), task("o1", 1)};
    store(reopenedInto);
    const TaskPtr far = task("far", 0, statusCompleted);
    far->sort = 5;
    store({far});
    // The row was stored directly, so the list in memory is brought in line by hand before the
    // task is reopened from it.
    completed->push_back(far);
    const SharedTaskList twoOpen = shared(reopenedInto);
    const TaskPtr reopening = far->clone();
    reopening->status = statusNeedsAction;
    ASSERT_TRUE(runTask(status.call({reopening, twoOpen, completed})).isValue());
    // The old sort of 5 is not used again. With o0 at 0 and o1 at 1 the reopened task is appended
    // and gets 2.
    EXPECT_EQ(idsOf(*twoOpen), (QStringList{"o0", "o1", "far"}));

    const auto rows = storedTasks();
    EXPECT_EQ(rows["only"].status, statusCompleted);
    EXPECT_EQ(rows["only"].sortCompleted, 0);
    EXPECT_EQ(rows["only"].completedTime, now());
    // d1 started at 1 and moved down one place when "only" entered at the front. Taking far away
    // from the end changes nothing before it.
    EXPECT_EQ(rows["d1"].sortCompleted, 2);
    EXPECT_EQ(rows["far"].status, statusNeedsAction);
    EXPECT_EQ(rows["far"].sort, 2);
    EXPECT_EQ(rows["far"].completedTime, 0) << "renumbered as an open task";
}

// Deleting keeps the rows: both must still be found afterwards, with the deleted mark and the time
// of the deletion, whatever their hasSync says.
TEST_F(UseCasesTest, DeletingMarksEveryTaskSyncedOrNot) {
    const TaskPtr synced = task("synced");
    synced->hasSync = true;
    const TaskPtr local = task("local");
    store({synced, local});
    later();
    DeleteTaskUseCase remove(repo_);
    ASSERT_TRUE(runTask(remove.call({{synced, local}})).isValue());
    EXPECT_EQ(local->isDeleted, true);
    // The never-synced one too: the server may hold it though the answer of its insert was lost.
    const auto rows = storedTasks();
    for (const char* id : {"synced", "local"}) {
        EXPECT_TRUE(rows[id].deleted) << id;
        EXPECT_EQ(rows[id].lastModified, now()) << id;
    }
}

TEST_F(UseCasesTest, AFailingWriteIsTheUseCasesFailure) {
    const TaskList list{task("a", 0), task("b", 1)};
    store(list);
    // The probe is set after store(), so the starting rows go in normally. From here on it throws
    // for statements that begin with UPDATE and lets the others through.
    db::NativeConnection::setStatementProbeForTests([](const QString& sql) {
        if (sql.startsWith(QLatin1String("UPDATE"))) throw IwError(QStringLiteral("disk full"));
    });
    MoveSortTaskUseCase move(repo_);
    const Either<bool> moved = runTask(move.call({list[1], list[0], true, shared(list), shared({}), false}));
    // The exception must not leave runTask: the use case turns it into a failure value. The move
    // puts the name of its step before the message, while the insert below passes the message on
    // as it is.
    ASSERT_TRUE(moved.isFailure());
    EXPECT_EQ(moved.failureRef().message, QStringLiteral("moveToUncompleted failed:disk full"));
    InsertLocalTaskUseCase insert(repo_);
    // Putting a task in front of a and b needs an UPDATE to shift them, so an insert fails here
    // too.
    const Either<QString> inserted = runTask(insert.call({task("new"), shared(list), shared(list)}));
    ASSERT_TRUE(inserted.isFailure());
    EXPECT_EQ(inserted.failureRef().message, QStringLiteral("disk full"));
    // The probe comes off before the database is opened again, so the read-back can't fail on it.
    db::NativeConnection::setStatementProbeForTests({});
    // When shifting the neighbours fails, the new task must not stay behind as a row, or two tasks
    // could hold the same place.
    EXPECT_FALSE(storedTasks().contains("new"));
}

// The third argument of the move says on which side of the target the task lands: true is above
// it, false below. The list the target is in decides whether the task ends up open or completed.
TEST_F(UseCasesTest, ReorderingInsideAList) {
    TaskList five;
    for (int i = 1; i <= 5; ++i) five.push_back(task(QStringLiteral("t%1").arg(i), i - 1));
    const TaskPtr closed = task("closed", 0, statusCompleted);
    store(five);
    store({closed});
    const SharedTaskList open = shared(five);
    const SharedTaskList completed = shared({closed});
    later();
    MoveSortTaskUseCase move(repo_);
    // Dropping a task onto itself is a valid result holding false, meaning nothing was moved, and
    // not a failure.
    EXPECT_FALSE(runTask(move.call({five[0], five[0], true, open, completed, false})).valueRef()) << "onto itself";
    ASSERT_TRUE(runTask(move.call({five[2], five[0], true, open, completed, false})).valueRef());
    EXPECT_EQ(idsOf(*open), (QStringList{"t3", "t1", "t2", "t4", "t5"}));
    // Kept because the clock moves on before the second move. The rows of the first move must show
    // this time and not the later one.
    const std::int64_t reorderedAt = now();
    later();
    // The test never sets a status on t5. Being dropped below a completed task completes it,
    // stamps completedTime and gives it place 1 after "closed".
    ASSERT_TRUE(runTask(move.call({five[4], closed, false, open, completed, false})).valueRef());
    EXPECT_EQ(idsOf(*completed), (QStringList{"closed", "t5"}));

    const auto rows = storedTasks();
    const QStringList order{"t3", "t1", "t2", "t4"};
    // t5 left from the end of the open list, so the other four keep the numbers 0 to 3 that the
    // first move gave them.
    for (qsizetype i = 0; i < order.size(); ++i) EXPECT_EQ(rows[order[i]].sort, i) << order[i].toStdString();
    for (const char* stamped : {"t3", "t1", "t2"}) EXPECT_EQ(rows[stamped].sortTime, reorderedAt) << stamped;
    EXPECT_EQ(rows["t4"].sortTime, 0) << "only the moved ones are stamped";
    EXPECT_EQ(rows["t5"].status, statusCompleted);
    EXPECT_EQ(rows["t5"].completedTime, now());
    EXPECT_EQ(rows["t5"].sortCompleted, 1);
}

TEST_F(UseCasesTest, APlannedReorderStaysInsideOneDay) {
    // This use case is constructed without a repository, so the one to use has to be registered in
    // the locator before it runs.
    note::injection::locator().put<DBRepository>(repo_);
    const TaskPtr first = task("first");
    first->dueTime = localToday(9) + dayMillis;
    const TaskPtr second = task("second");
    second->dueTime = localToday(18) + dayMillis;
    second->plannedSort = 1;
    const TaskPtr otherDay = task("other");
    otherDay->dueTime = localToday(9) + 2 * dayMillis;
    otherDay->plannedSort = 2;
    store({first, second, otherDay});
    MoveSortPlanTaskUseCase move;
    const SharedTaskList section = shared({first, second, otherDay});
    // The refused move returns false and must leave the section as it was, since the next move
    // starts from that order.
    EXPECT_FALSE(runTask(move.call({otherDay, first, true, section})).valueRef()) << "across days";
    ASSERT_TRUE(runTask(move.call({second, first, true, section})).valueRef());
    EXPECT_EQ(idsOf(*section), (QStringList{"second", "first", "other"}));
    // Taken out before storedTasks() replaces repo_, so that the locator does not go on holding
    // the repository of the previous database object.
    note::injection::locator().remove<DBRepository>();
    const auto rows = storedTasks();
    EXPECT_EQ(rows["second"].plannedSort, 0);
    EXPECT_EQ(rows["first"].plannedSort, 1);
    EXPECT_EQ(rows["other"].plannedSort, 2);
    EXPECT_EQ(rows["second"].lastModified, startMillis);
}

TEST_F(UseCasesTest, MovingTasksToTheInboxPutsThemOnTopInTheirOrder) {
    TaskList group;
    for (int i = 0; i < 6; ++i) {
        group.push_back(task(QStringLiteral("g%1").arg(i), i));
        group.back()->taskListId = QStringLiteral("list");
    }
    const TaskList inbox{task("i0", 0), task("i1", 1)};
    store(group);
    store(inbox);
    // The use case gets one flat list holding the tasks of both the source and the target list.
    TaskList all = group;
    all.insert(all.end(), inbox.begin(), inbox.end());
    MoveTaskUseCase move(repo_);
    // The inbox is a group entity that has a title but no id. A task in it has no taskListId,
    // which is why the moved tasks are expected with nullopt.
    const auto inboxList = std::make_shared<TaskGroupEntity>(iw::tr(QStringLiteral("to_do_inbox")));
    // The tasks are passed as g5, g3 but must arrive as g3, g5: their order in the list counts,
    // not the order of selection. A null target task means the top of the target list.
    ASSERT_TRUE(runTask(move.call({{group[5], group[3]}, shared(all), inboxList, nullptr, false})).valueRef());
    EXPECT_EQ(group[3]->taskListId, std::nullopt);
    const auto rows = storedTasks();
    // Both lists end without gaps. The inbox becomes g3 0, g5 1, i0 2, i1 3, and the source closes
    // up around the two that left: g0 0, g1 1, g2 2, g4 3.
    const QHash<QString, std::int64_t> expected{{"g3", 0}, {"g5", 1}, {"i0", 2}, {"i1", 3},
                                                {"g0", 0}, {"g1", 1}, {"g2", 2}, {"g4", 3}};
    for (auto it = expected.begin(); it != expected.end(); ++it) EXPECT_EQ(rows[it.key()].sort, it.value()) << it.key().toStdString();
    EXPECT_EQ(rows["g5"].taskListId, std::nullopt);
    EXPECT_EQ(rows["g0"].taskListId, QStringLiteral("list"));
}

TEST_F(UseCasesTest, ACompletedTaskDroppedBelowAnOpenOneOfAnotherListReopensThere) {
    TaskList done;
    for (int i = 0; i < 3; ++i) {
        done.push_back(task(QStringLiteral("d%1").arg(i), 0, statusCompleted));
        done.back()->sortCompleted = i;
        done.back()->taskListId = QStringLiteral("list");
    }
    const TaskList inbox{task("i0", 0), task("i1", 1)};
    store(done);
    store(inbox);
    TaskList all = done;
    all.insert(all.end(), inbox.begin(), inbox.end());
    later();
    MoveTaskUseCase move(repo_);
    const auto inboxList = std::make_shared<TaskGroupEntity>(iw::tr(QStringLiteral("to_do_inbox")));
    // The drop target i0 decides three things for d0: its list, its open status and its place
    // right below, so the inbox reads i0 0, d0 1, i1 2.
    ASSERT_TRUE(runTask(move.call({{done[0]}, shared(all), inboxList, inbox[0], false})).valueRef());
    const auto rows = storedTasks();
    EXPECT_EQ(rows["d0"].status, statusNeedsAction);
    EXPECT_EQ(rows["d0"].taskListId, std::nullopt);
    EXPECT_EQ(rows["i0"].sort, 0);
    EXPECT_EQ(rows["d0"].sort, 1);
    EXPECT_EQ(rows["i1"].sort, 2);
    EXPECT_EQ(rows["d1"].sortCompleted, 0) << "the source's completed tasks close the gap";
    EXPECT_EQ(rows["d2"].sortCompleted, 1);
    EXPECT_EQ(rows["d0"].lastModified, now());
}

TEST_F(UseCasesTest, NewGroupsGetFreeTitlesAndIdsOfTitleAndTime) {
    // Pins the id to a fixed result, so a change in how title and time are combined shows up at
    // once.
    EXPECT_EQ(makeTodoId(QStringLiteral("A"), 1700000000000), QStringLiteral("7c6854f70bb84b2631b78272c0a48e1d"));
    // The inbox is only in the shown list and never stored, so its title counts as taken but it is
    // not among the three stored groups.
    TaskGroupList shown{std::make_shared<TaskGroupEntity>(iw::tr(QStringLiteral("to_do_inbox")))};
    InsertLocalTaskGroupUseCase insert(repo_);
    QStringList titles;
    for (const QString& wished : {QStringLiteral("Title"), QStringLiteral("Title"), iw::tr(QStringLiteral("to_do_inbox"))}) {
        const TaskGroupPtr made = runTask(insert.call({wished, shown})).valueRef();
        // Without this the second "Title" would not find the first in the shown list and would get
        // no number.
        shown.push_back(made);
        titles << made->obsTitle();
        // The id comes from the title finally given, such as "Title(1)", and not from the wished
        // one. It is checked before the clock moves, because the time is part of it.
        EXPECT_EQ(made->taskListId, makeTodoId(*made->title(), now()));
        later();
    }
    EXPECT_EQ(titles, (QStringList{"Title", "Title(1)", iw::tr(QStringLiteral("to_do_inbox")) + "(1)"}));
    EXPECT_EQ(storedGroups().size(), 3);
}

TEST_F(UseCasesTest, DeletingGroupsLeavesMarksSyncedOrNot) {
    const auto group = [](const char* id, bool synced) {
        auto made = std::make_shared<TaskGroupEntity>(QString::fromLatin1(id));
        made->taskListId = QString::fromLatin1(id);
        made->hasSync = synced;
        return made;
    };
    const TaskGroupPtr synced = group("synced", true);
    const TaskGroupPtr local = group("local", false);
    runTask(repo_->addTaskGroupList({synced, local}));
    TaskList tasks;
    // Each entry is task id, group id and sync state, so the synced group holds one synced and one
    // never-synced task.
    for (const auto& [id, groupId, hasSync] : {std::tuple{"s-synced", "synced", true}, std::tuple{"s-local", "synced", false},
                                               std::tuple{"l-task", "local", false}}) {
        TaskPtr t = task(QString::fromLatin1(id));
        t->taskListId = QString::fromLatin1(groupId);
        t->hasSync = hasSync;
        tasks.push_back(t);
    }
    store(tasks);
    later();
    DeleteTaskGroupUseCase remove(repo_);
    // Both calls get the full task list, including the tasks of the other group.
    ASSERT_TRUE(runTask(remove.call({synced, tasks})).isValue());
    ASSERT_TRUE(runTask(remove.call({local, tasks})).isValue());

    // Never-synced ones too: a lost answer may have left them on the server.
    const auto groups = storedGroups();
    // The group rows stay in the table as marked rows, just as deleted tasks do.
    EXPECT_EQ(groups.size(), 2);
    for (const char* id : {"synced", "local"}) {
        EXPECT_TRUE(groups[id].deleted) << id;
        EXPECT_EQ(groups[id].lastModified, now()) << id;
    }
    const auto rows = storedTasks();
    for (const char* id : {"s-synced", "s-local", "l-task"}) EXPECT_TRUE(rows[id].deleted) << id;

    // A group without a taskListId can't be matched to a row, and the call reports that as a
    // failure value.
    const Either<bool> failed = runTask(remove.call({std::make_shared<TaskGroupEntity>(QStringLiteral("no id")), {}}));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_TRUE(failed.failureRef().message.startsWith("DeleteTaskGroupUseCase failed:"));
}

}  // namespace
}  // namespace iw::calendar::test
