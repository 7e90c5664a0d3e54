// The task half of the sync against the fake cloud, and two devices of one user syncing through
// it.

#include "todo_records.h"

#include "calendar/common/time_utils.h"
#include "calendar/domain/db_usecase/task_group_use_cases.h"

namespace iw::calendar::test {
namespace {

using Calls = std::vector<std::string>;

// Keeps the calls that change something: a path holding "/all" is a listing and one holding "bind"
// is the bind query, so both go. "POST file/schedule/task/all" is dropped while "POST
// file/schedule/task" stays, in the order sent.
Calls writes(const std::vector<RecordedRequest>& requests) {
    Calls sent = TodoCloudTest::calls(requests);
    std::erase_if(sent, [](const std::string& call) { return call.find("/all") != std::string::npos || call.find("bind") != std::string::npos; });
    return sent;
}

// A task merges in two halves, each with its own time. lastModified decides the title: 200 here
// beats 100 there, so "Local" stays. sortTime decides sort and sortCompleted: 50 there beats 10
// here, so 7 and 3 come in.
TEST_F(TodoCloudTest, TasksMergePerFieldGroupAndEqualTimesWriteNothing) {
    TodoDevice& a = device(QStringLiteral("a"));
    TaskPtr mine = localTask("merged", std::nullopt, 200, true);
    mine->title = QStringLiteral("Local");
    mine->sortTime = 10;
    TaskPtr theirs = localTask("merged", std::nullopt, 100, true);
    theirs->title = QStringLiteral("Server");
    theirs->sort = 7;
    theirs->sortCompleted = 3;
    theirs->sortTime = 50;
    TaskPtr equal = localTask("equal", std::nullopt, 100, true);
    TaskPtr equalThere = localTask("equal", std::nullopt, 100, true);
    // The titles differ while the times are equal, so a write in either direction would show up as
    // a changed title.
    equalThere->title = QStringLiteral("Other title");
    equal->sort = equalThere->sort = 1;  // numbered as the list's positions: the order reset keeps them
    // Its insert reached the server, the answer did not: the row still reads unsynced.
    TaskPtr answerLost = localTask("answer-lost", std::nullopt, 100);
    // Its position in the stored list, for the same reason as the 1 above.
    answerLost->sort = 2;
    store(a, TaskList{mine, equal, answerLost});
    cloud.withModel([&](CloudModel& model) { model.todo.tasks = {serverTask(theirs), serverTask(equalThere), serverTask(answerLost)}; });
    syncOk(a);
    EXPECT_TRUE(tasksOf(a).at("answer-lost")->hasSync) << "on both sides: synced, so a delete is sent, not skipped";

    const TaskPtr merged = tasksOf(a).at("merged");
    EXPECT_EQ(merged->title, QStringLiteral("Local"));
    EXPECT_EQ(merged->sort, 7);
    EXPECT_EQ(merged->sortTime, 50);
    EXPECT_EQ(merged->sortCompleted, 3);
    // The cloud's copy must end up with both halves too: the title sent from here and the sort it
    // already had.
    const WireJson there = cloudTasks(cloud).at("merged");
    EXPECT_EQ(there["title"], "Local");
    EXPECT_EQ(there["sort"], 7);
    EXPECT_EQ(tasksOf(a).at("equal")->title, QStringLiteral("Task equal"));
    EXPECT_EQ(cloudTasks(cloud).at("equal")["title"], "Other title");
}

// The server applies the inserts but their answers are cut; the user deletes both before the
// next run, whose listing is the only thing that can tell they reached the server.
TEST_F(TodoCloudTest, ADeleteAfterALostInsertAnswerReachesTheServer) {
    TodoDevice& a = device(QStringLiteral("a"));
    store(a, TaskGroupList{localGroup(QStringLiteral("list"), 100)});
    store(a, TaskList{localTask(QStringLiteral("loose"), std::nullopt, 100), localTask(QStringLiteral("inList"), QStringLiteral("list"), 100)});
    // Each fault hits the first POST on its path. The server has applied the insert by then, so
    // only the device is left not knowing. "loose" comes first in the list, so its insert is the
    // one cut.
    cloud.setNumberedFault({.kind = NumberedFault::Kind::cut, .k = 1, .method = "POST", .path = "file/schedule/group", .cutAfter = 5});
    cloud.setNumberedFault({.kind = NumberedFault::Kind::cut, .k = 1, .method = "POST", .path = "file/schedule/task", .cutAfter = 5});
    // Plain sync, not syncOk: with its answers cut, this run's own result is not part of the test.
    sync(a);
    ASSERT_EQ(cloudGroups(cloud).count("list"), 1u);
    ASSERT_EQ(cloudTasks(cloud).count("loose"), 1u) << "applied by the server, its answer lost";
    // The state the test depends on: the row reads unsynced although the server holds it, so
    // hasSync alone can't decide whether a delete has to be sent.
    ASSERT_FALSE(tasksOf(a).at("loose")->hasSync);

    clock.advance(1s);
    DeleteTaskUseCase deleteTask(a.db);
    ASSERT_TRUE(runTask(deleteTask.call({{tasksOf(a).at("loose")}})).isValue());
    // Read again after the first delete, so the group's delete gets the rows as they are now.
    TaskList all;
    for (const auto& [id, task] : tasksOf(a)) all.push_back(task);
    DeleteTaskGroupUseCase deleteGroup(a.db);
    ASSERT_TRUE(runTask(deleteGroup.call({groupsOf(a).at("list"), all})).isValue());
    syncOk(a);

    // Asks for the live records only, as the model may still hold tombstones of the deleted ones.
    EXPECT_TRUE(cloud.withModel([](CloudModel& model) { return model.todo.liveTasks().empty() && model.todo.liveGroups().empty(); }))
        << "nothing deleted here lives on in the cloud";
    EXPECT_TRUE(tasksOf(a).empty()) << "the marks are gone once the server confirmed";
    EXPECT_TRUE(groupsOf(a).empty());
    // A mark of a task the server never got goes without a request.
    cloud.withModel([](CloudModel& model) { model.todo.purgeTombstones(); });
    // hasSync is false as for "loose" above, but this time the cloud's listing doesn't have the
    // task either.
    store(a, TaskList{localTask(QStringLiteral("never-sent"), std::nullopt, 100)});
    ASSERT_TRUE(runTask(deleteTask.call({{tasksOf(a).at("never-sent")}})).isValue());
    const std::size_t before = cloud.requests().size();
    syncOk(a);
    EXPECT_EQ(writes(requestsSince(before)), Calls{});
    EXPECT_TRUE(tasksOf(a).empty());
}

// 45 changed tasks make batches of 20, 20 and 5. The second is refused, so the third is not tried
// and 25 tasks stay behind; the next run sends those as 20 and 5.
TEST_F(TodoCloudTest, UpdatesGoInBatchesOfTwentyAndAFailedBatchLeavesTheRestForTheNextRun) {
    TodoDevice& a = device(QStringLiteral("a"));
    TaskList local;
    std::vector<WireJson> server;
    for (int i = 0; i < 45; ++i) {
        // Padded to two digits, "t00" to "t44", so ordering by id is the same as ordering by
        // number.
        const QString id = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
        // 200 here against 100 on the server makes each of the 45 an update to send; hasSync is
        // true, so none is an insert.
        TaskPtr task = localTask(id, std::nullopt, 200, true);
        task->title = QStringLiteral("new");
        local.push_back(task);
        server.push_back(serverTask(localTask(id, std::nullopt, 100, true)));
    }
    store(a, local);
    cloud.withModel([&](CloudModel& model) { model.todo.tasks = server; });
    // k counts the matching requests, so this refuses the second PUT of the run.
    cloud.setNumberedFault({.kind = NumberedFault::Kind::status, .k = 2, .method = "PUT", .path = "file/schedule/task/list"});
    std::size_t before = cloud.requests().size();
    // A refused batch does not fail the run: it still has to report success.
    syncOk(a);
    std::vector<RecordedRequest> sent = requestsSince(before);
    std::erase_if(sent, [](const RecordedRequest& r) { return r.method != "PUT"; });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(WireJson::parse(sent[0].body)["updateScheduleTaskList"].size(), 20u);
    int updated = 0;
    for (const auto& [id, task] : cloudTasks(cloud)) updated += task["title"] == "new";
    EXPECT_EQ(updated, 20) << "the second batch failed: it and the last 5 wait";

    before = cloud.requests().size();
    syncOk(a);
    sent = requestsSince(before);
    std::erase_if(sent, [](const RecordedRequest& r) { return r.method != "PUT"; });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(WireJson::parse(sent[0].body)["updateScheduleTaskList"].size(), 20u);
    EXPECT_EQ(WireJson::parse(sent[1].body)["updateScheduleTaskList"].size(), 5u);
}

// One run over four local tasks and one only the server has. The orphan is dropped, "renamed" and
// "moved" are inserted, "gone" is deleted, and "arriving" is stored and takes the first place.
TEST_F(TodoCloudTest, NewDeletedAndRenumberedTasksReachTheServerAsThePartSays) {
    TodoDevice& a = device(QStringLiteral("a"));
    // Neither the store nor the cloud has a list with this id.
    TaskPtr orphan = localTask("orphan", QStringLiteral("no-such-list"), 5);
    TaskPtr renamed = localTask("renamed", std::nullopt, 5);
    // Marked deleted but known to the server, so its delete has to be sent.
    TaskPtr gone = localTask("gone", std::nullopt, 5, true);
    gone->isDeleted = true;
    TaskPtr moved = localTask("moved", std::nullopt, 5);  // sort 0, where an arriving task sits
    TaskPtr arriving = localTask("arriving", std::nullopt, 5, true);
    arriving->sortTime = 9;
    store(a, TaskList{orphan, renamed, gone, moved});
    cloud.withModel([&](CloudModel& model) { model.todo.tasks = {serverTask(gone), serverTask(arriving)}; });
    // The server answers the insert with an id of its own, which the local row must take over.
    cloud.withModel([](CloudModel& model) { model.todo.nextInsertId = "server-renamed"; });
    // The insert of "renamed" comes first (local order) and takes the knob's id.
    const std::size_t before = cloud.requests().size();
    syncOk(a);

    const auto local = tasksOf(a);
    const auto server = cloudTasks(cloud);
    EXPECT_FALSE(local.count("orphan")) << "its list is missing: deleted, never sent";
    EXPECT_FALSE(server.count("orphan"));
    // The row changes its id; a copy left under the old one would be a second task.
    EXPECT_FALSE(local.count("renamed"));
    ASSERT_TRUE(local.count("server-renamed"));
    EXPECT_TRUE(local.at("server-renamed")->hasSync);
    EXPECT_FALSE(local.count("gone"));
    EXPECT_EQ(server.at("gone")["isDeleted"], "Y");
    // Renumbered by position ("renamed" 0, "moved" 1), then both move past the arriving task's 0.
    EXPECT_EQ(local.at("moved")->sort, 2) << "moved off the arriving task's place";
    EXPECT_EQ(server.at("moved")["sort"], 2) << "and sent in the same run";
    EXPECT_EQ(local.at("arriving")->sort, 0);
    // The list is exact: no PUT follows, so the new sort of "moved" travelled inside its insert,
    // and the orphan caused no request.
    EXPECT_EQ(writes(requestsSince(before)),
              (Calls{"POST file/schedule/task", "POST file/schedule/task", "DELETE file/schedule/task/gone"}));
}

TEST_F(TodoCloudTest, AServerTaskTheStoreRefusesIsSkippedAndTheRunGoesOn) {
    TodoDevice& a = device(QStringLiteral("a"));
    cloud.withModel([](CloudModel& model) {
        for (const char* id : {"a1", "a2", "a3", "untitled"}) model.todo.tasks.push_back(serverTask(localTask(id, std::nullopt, 5, true)));
        // The untitled task was pushed last, so back() is the one that loses its title.
        model.todo.tasks.back().erase("title");
    });
    syncOk(a);
    EXPECT_EQ(tasksOf(a).size(), 3u);
    // The cloud still lists the refused task, so a second run meets it again and must neither fail
    // nor add rows.
    syncOk(a);
    EXPECT_EQ(tasksOf(a).size(), 3u);
}

TEST_F(TodoCloudTest, TwoDevicesOfOneUserKeepTheSameListsAndTasks) {
    TodoDevice& a = device(QStringLiteral("a"));
    TodoDevice& b = device(QStringLiteral("b"));
    TaskGroupPtr list = localGroup("list", nowMillis());
    TaskList made;
    for (int i = 0; i < 3; ++i) {
        TaskPtr task = localTask(QStringLiteral("t%1").arg(i), QStringLiteral("list"), nowMillis());
        task->sort = i;
        made.push_back(task);
    }
    store(a, TaskGroupList{list});
    store(a, made);
    // The order matters: a has to upload before b lists, or b would find nothing.
    syncOk(a);
    syncOk(b);
    auto onB = tasksOf(b);
    ASSERT_EQ(onB.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(onB.at(QStringLiteral("t%1").arg(i))->sort, i);
    EXPECT_TRUE(groupsOf(b).count("list"));

    // Moves the fake clock on, so b's edits carry later times than the ones a stored and win the
    // merge.
    clock.advance(1s);
    TaskPtr done = onB.at("t0");
    done->status = statusCompleted;
    done->lastModified = nowMillis();
    TaskPtr first = onB.at("t1");
    TaskPtr second = onB.at("t2");
    // t1 goes from 1 to 2 and t2 from 2 to 1. Only sortTime is raised for these two, and only
    // lastModified for t0, so each half of the merge is tried by itself.
    std::swap(first->sort, second->sort);
    first->sortTime = second->sortTime = nowMillis();
    runTask(b.db->updateTaskList({done, first, second}));
    syncOk(b);
    syncOk(a);
    auto onA = tasksOf(a);
    EXPECT_EQ(onA.at("t0")->status, statusCompleted);
    // Compares the two places only, so the test doesn't depend on the exact numbers a run gives
    // them.
    EXPECT_LT(onA.at("t2")->sort, onA.at("t1")->sort) << "the new order";

    clock.advance(1s);
    DeleteTaskGroupUseCase deleteGroup(a.db);
    const TaskGroupPtr shown = groupsOf(a).at("list");
    TaskList tasksOnA;
    // The delete takes the list's tasks along with it, so all three are handed over.
    for (const auto& [id, task] : onA) tasksOnA.push_back(task);
    ASSERT_TRUE(runTask(deleteGroup.call(DeleteTaskGroupParams{shown, tasksOnA})).isValue());
    syncOk(a);
    syncOk(b);
    EXPECT_TRUE(groupsOf(b).empty());
    EXPECT_TRUE(tasksOf(b).empty());

    // A tombstone the cloud still lists is deleted again in every run; once the cloud forgets
    // them, a run sends nothing but its listings.
    cloud.withModel([](CloudModel& model) { model.todo.purgeTombstones(); });
    for (TodoDevice* d : {&a, &b}) {
        const std::size_t before = cloud.requests().size();
        syncOk(*d);
        EXPECT_EQ(writes(requestsSince(before)), Calls{}) << "only listings and the bind query";
    }
}

}  // namespace
}  // namespace iw::calendar::test
