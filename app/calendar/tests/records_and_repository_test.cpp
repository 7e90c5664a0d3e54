// The task and group records, the local repository over a real database and the load of
// everything the to-do page shows.

#include "todo_fixture.h"

#include "calendar/domain/get_local_task_data_use_case.h"
#include "lib_base/translation.h"

#include <QSignalSpy>

namespace iw::calendar::test {
namespace {

TEST(TaskRecord, TheMapHoldsTheStoredFieldsInOrderAndReadsBack) {
    const TaskPtr original = task("t1", 4);
    original->taskListId = QStringLiteral("g1");
    original->dueTime = startMillis;
    original->hasChange = true;
    original->setIsSelected(true);
    // The ordered map keeps the order of insertion, so the comparison below covers the sequence of
    // the keys as well as their names.
    const nlohmann::ordered_json map = original->toMap();
    QStringList keys;
    for (const auto& [key, value] : map.items()) keys << QString::fromStdString(key);
    // The selection set above is not among the keys, which is why the record read back is
    // unselected.
    EXPECT_EQ(keys, (QStringList{"id", "completedTime", "detail", "dueTime", "importance", "isDeleted", "isReminderOn",
                                 "lastModified", "links", "recurrence", "status", "taskId", "taskListId", "title", "sort",
                                 "sortCompleted", "sortTime", "plannedSort", "plannedSortTime", "hasSync", "hasChange"}));
    const TaskPtr back = TaskEntity::fromJson(original->toJson());
    EXPECT_EQ(*back, *original);
    // Equality of tasks looks at the taskId alone, so the line above would pass with other fields
    // lost. Comparing the maps covers all stored fields.
    EXPECT_EQ(back->toMap(), map);
    EXPECT_FALSE(back->isSelected()) << "view state is fresh";
}

TEST(TaskRecord, MapFieldsAreOptionalExceptTheOrderFieldsAndFlags) {
    nlohmann::ordered_json map = task("t1")->toMap();
    map.erase("isDeleted");
    const TaskPtr withoutDeleted = TaskEntity::fromMap(map);
    // The record keeps apart a flag that is absent and one that is false. The database row has no
    // such third state, so absent becomes false there.
    EXPECT_EQ(withoutDeleted->isDeleted, std::nullopt);
    EXPECT_FALSE(withoutDeleted->toData(startMillis).deleted);

    struct Case {
        const char* name;
        const char* key;
        nlohmann::ordered_json value;
        // Decides whether the key is taken out or given the value. Where it is true the value
        // plays no part.
        bool erase;
    } cases[] = {
        {"no sort", "sort", nullptr, true},
        {"no hasChange", "hasChange", nullptr, true},
        {"a text where an integer goes", "dueTime", "tomorrow", false},
        {"a number where a text goes", "title", 3, false},
    };
    for (const Case& c : cases) {
        // The map is built anew for each case, so exactly one field is broken at a time.
        nlohmann::ordered_json broken = task("t1")->toMap();
        if (c.erase) broken.erase(c.key);
        else broken[c.key] = c.value;
        EXPECT_THROW(TaskEntity::fromMap(broken), RecordError) << c.name;
    }
}

TEST(TaskRecord, TasksMatchByTaskIdAlone) {
    const TaskPtr a = task("t1", 1);
    const TaskPtr b = task("t1", 9);
    b->title = QStringLiteral("other");
    EXPECT_EQ(*a, *b);
    // Two absent ids count as equal, whatever the titles are, while an absent id never equals a
    // present one.
    const auto noId = std::make_shared<TaskEntity>(std::nullopt, std::nullopt, QStringLiteral("x"));
    const auto otherNoId = std::make_shared<TaskEntity>(std::nullopt, std::nullopt, QStringLiteral("y"));
    EXPECT_EQ(*noId, *otherNoId);
    EXPECT_FALSE(*a == *noId);
}

TEST(TaskGroupRecord, TheTitleDrivesObsTitleAndACopyKeepsTheViewState) {
    TaskGroupEntity group(QStringLiteral("Home"));
    QSignalSpy titles(&group, &TaskGroupEntity::obsTitleChanged);
    // Taking the title away shows as an empty text, not as an absent one, and announces the change
    // once.
    group.setTitle(std::nullopt);
    EXPECT_EQ(group.obsTitle(), QString(""));
    EXPECT_EQ(titles.count(), 1);

    group.taskListId = QStringLiteral("g1");
    group.setIsSelected(true);
    group.setIsNew(true);
    group.isExpand = false;
    TaskGroupEntity other(QStringLiteral("Work"));
    other.taskListId = QStringLiteral("g2");
    other.id = 5;
    other.createTime = 10;
    other.hasSync = true;
    other.setTaskNum(3);
    // The copy takes the title, the database id, the creation time, the sync flag and the count.
    // The taskListId stays with the target, so it is still the same group on the page, along with
    // its selection, new mark and expansion.
    group.copyFromOther(other);
    EXPECT_EQ(group.taskListId, QStringLiteral("g1"));
    EXPECT_TRUE(group.isSelected());
    EXPECT_TRUE(group.isNew());
    EXPECT_FALSE(group.isExpand);
    EXPECT_EQ(group.obsTitle(), QStringLiteral("Work"));
    EXPECT_EQ(group.id, 5);
    EXPECT_EQ(group.createTime, 10);
    EXPECT_TRUE(group.hasSync);
    EXPECT_EQ(group.taskNum(), 3);
}

class RepositoryTest : public TodoTest {
protected:
    // The database is opened in the constructor, so the test bodies can ask for the repository
    // straight away.
    RepositoryTest() { open(); }
};

TEST_F(RepositoryTest, AddTasksConvertsAllFirstWithOneNow) {
    const auto repo = repository();
    const TaskPtr untitled = task("t2");
    untitled->title.reset();
    const TaskPtr unnamed = task("t3");
    unnamed->taskId.reset();
    // The valid task comes first on purpose: writing task by task would have stored it before the
    // broken one was reached, and the empty database below would show that.
    for (const TaskPtr& broken : {untitled, unnamed})
        EXPECT_THROW(runTask(repo->addTasks({task("t1"), broken})), RecordError);
    EXPECT_TRUE(runTask(repo->getTasks()).empty()) << "nothing of a failing call is written";

    const TaskPtr a = task("a");
    const TaskPtr b = task("b");
    a->lastModified.reset();
    b->lastModified.reset();
    // The advance sets the time of the call apart from the start time. Both tasks lack a
    // modification time and must get the same one, taken from the clock at the call.
    clock_.advance(std::chrono::milliseconds(1234));
    runTask(repo->addTasks({a, b}));
    for (const TaskPtr& stored : runTask(repo->getTasks())) EXPECT_EQ(stored->lastModified, startMillis + 1234);
}

TEST_F(RepositoryTest, GroupIdsMoveWithTheirTasksAndDeletedGroupsMarkTheirTasks) {
    const auto repo = repository();
    auto group = std::make_shared<TaskGroupEntity>(QStringLiteral("Home"));
    group->taskListId = QStringLiteral("local");
    runTask(repo->addTaskGroupList({group}));
    runTask(repo->addTasks({task("t1"), task("t2")}));
    for (const char* id : {"t1", "t2"}) {
        // A new object with the same taskId is enough, as the update finds the stored row by that
        // id.
        const TaskPtr t = task(id);
        t->taskListId = QStringLiteral("local");
        runTask(repo->updateTask(t));
    }
    // One call moves three things: the stored group, the tasks that refer to it and the id in the
    // object passed in. Tasks left behind would belong to a group that is gone.
    EXPECT_TRUE(runTask(repo->updateTaskGroupId(group, QStringLiteral("cloud"))));
    EXPECT_EQ(group->taskListId, QStringLiteral("cloud"));
    EXPECT_TRUE(runTask(repo->getTasksByGroupId(QStringLiteral("local"))).empty());
    EXPECT_EQ(runTask(repo->getTasksByGroupId(QStringLiteral("cloud"))).size(), 2u);
    EXPECT_EQ(runTask(repo->getTaskGroup(QStringLiteral("local"))), nullptr);
    ASSERT_NE(runTask(repo->getTaskGroup(QStringLiteral("cloud"))), nullptr);

    // The unknown id is passed over without an error. The result counts deleted groups, so it is 1
    // although two ids were given and two tasks were marked.
    EXPECT_EQ(runTask(repo->deleteTaskGroupList({QStringLiteral("cloud"), QStringLiteral("no-group")})), 1);
    EXPECT_TRUE(runTask(repo->getTaskGroupList()).empty());
    // The tasks stay in the database with the deletion mark, and it is the narrower query below
    // that leaves them out.
    for (const TaskPtr& t : runTask(repo->getTasks())) EXPECT_EQ(t->isDeleted, true);
    EXPECT_TRUE(runTask(repo->getAllNotDeleteTask()).empty());
}

TEST_F(RepositoryTest, AnEmptyDatabaseLoadsTheFourVirtualLists) {
    GetLocalTaskDataUseCase load(repository());
    const Either<DBTaskDataResponse> loaded = runTask(load.call());
    ASSERT_TRUE(loaded.isValue());
    // This refers into the result above, which therefore has to stay a named variable.
    const DBTaskDataResponse& response = loaded.valueRef();
    ASSERT_EQ(response.taskGroupList.size(), 4u);
    const char* keys[] = {"to_do_inbox", "to_do_planned", "to_do_all", "to_do_completed"};
    for (std::size_t i = 0; i < 4; ++i) {
        const TaskGroupPtr& list = response.taskGroupList[i];
        EXPECT_EQ(list->title(), iw::tr(QString::fromLatin1(keys[i])));
        EXPECT_EQ(list->taskListId, std::nullopt);
        EXPECT_EQ(list->taskNum(), 0);
        // The third list, the one with all tasks, is selected from the start. None of the four has
        // an id, since they are no stored groups.
        EXPECT_EQ(list->isSelected(), i == 2);
    }
    EXPECT_TRUE(response.taskList.empty());
}

TEST_F(RepositoryTest, TheLoadCountsOpenTasksPerList) {
    // Late goes in first with 300 and Early second with 100, but the load lists Early first, so
    // the order is not that of insertion.
    runTask(database_->insertTaskGroup({groupRow(QStringLiteral("late"), "Late", 300), groupRow(QStringLiteral("early"), "Early", 100)}));
    // A group marked as deleted is stored like the others and must be missing from the titles.
    TaskGroupData gone = groupRow(QStringLiteral("gone"), "Gone", 200);
    gone.deleted = true;
    runTask(database_->insertTaskGroup({gone}));
    struct Row {
        const char* id;
        std::optional<QString> group;
        std::optional<QString> status;
        std::int64_t due;
        bool deleted;
    } rows[] = {
        {"open inbox", std::nullopt, statusNeedsAction, 0, false},
        {"completed inbox", std::nullopt, statusCompleted, 0, false},
        {"no status", std::nullopt, std::nullopt, 0, false},
        {"past due in early", QStringLiteral("early"), statusNeedsAction, startMillis - 5 * 86'400'000, false},
        {"open in late", QStringLiteral("late"), statusNeedsAction, 0, false},
        {"in a missing group", QStringLiteral("missing"), statusNeedsAction, 0, false},
        {"in the deleted group", QStringLiteral("gone"), statusNeedsAction, 0, true},
    };
    std::vector<TaskData> tasks;
    for (const Row& r : rows) {
        TaskData row = taskRow(QString::fromLatin1(r.id), QString::fromLatin1(r.id), r.group);
        row.status = r.status;
        row.dueTime = r.due;
        row.deleted = r.deleted;
        tasks.push_back(row);
    }
    runTask(database_->insertTasks(tasks));

    GetLocalTaskDataUseCase load(repository());
    const DBTaskDataResponse response = runTask(load.call()).valueRef();
    QStringList titles;
    QList<int> counts;
    for (const TaskGroupPtr& list : response.taskGroupList) {
        titles << list->obsTitle();
        counts << list->taskNum();
    }
    EXPECT_EQ(titles, (QStringList{iw::tr("to_do_inbox"), iw::tr("to_do_planned"), iw::tr("to_do_all"), iw::tr("to_do_completed"),
                                   "Early", "Late"}));
    // All counts 4: the open tasks in the inbox, in early, in late and in the missing group. The
    // inbox counts 1, as neither a missing group nor a missing status puts a task there. The past
    // due task makes the 1 in planned, and completed shows 0 despite its completed task, because
    // only open tasks are counted.
    EXPECT_EQ(counts, (QList<int>{1, 1, 4, 0, 1, 1}));
    // Of the seven tasks the deleted one is left out. The tasks without a status or with an
    // unknown group are still loaded, even where no count includes them.
    EXPECT_EQ(response.taskList.size(), 6u);
}

}  // namespace
}  // namespace iw::calendar::test
