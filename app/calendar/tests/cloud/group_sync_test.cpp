// The task-list half of the sync against the fake cloud, through the driver's runs.

#include "todo_records.h"

namespace iw::calendar::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(TodoCloudTest, ListsFollowTheCompareMatrix) {
    TodoDevice& a = device(QStringLiteral("a"));
    // Each list is one case of its own, so a single run covers them all. The third argument marks
    // a list as synced and the fourth as deleted. For a list the server lacks, the synced mark
    // decides between creating it there and deleting it here.
    store(a, TaskGroupList{
                 localGroup("new", 5),                        // never synced, absent there: created there
                 localGroup("gone", 5, true),                 // synced, absent there: deleted here
                 localGroup("elsewhere", 5, true),            // deleted on the other device
                 localGroup("here", 1, true, true),           // deleted here, changed there later
                 localGroup("same", 5, true, false, "Mine"),  // equal times, other titles
                 localGroup("dated", 5, true, false, "Newer"),  // no time there
             });
    store(a, TaskList{localTask("t-gone", QStringLiteral("gone"), 5)});
    // "new" and "gone" are left out on purpose. "here" has time 100 against 1 on the device, so by
    // time alone the server would win. "dated" has no time at all, and the local copy with time 5
    // is expected to replace it.
    cloud.withModel([](CloudModel& model) {
        model.todo.groups = {serverGroup("elsewhere", 9, true), serverGroup("here", 100), serverGroup("same", 5, false, "Theirs"),
                             serverGroup("dated", std::nullopt), serverGroup("fresh", 7, false, "Fresh")};
    });
    const std::size_t before = cloud.requests().size();
    syncOk(a);

    const auto local = groupsOf(a);
    const auto server = cloudGroups(cloud);
    EXPECT_TRUE(local.at("new")->hasSync);
    EXPECT_EQ(server.at("new")["isDeleted"], "N");
    EXPECT_FALSE(local.count("gone"));
    EXPECT_EQ(tasksOf(a).at("t-gone")->isDeleted, true) << "its tasks are marked for the task sync";
    EXPECT_FALSE(local.count("elsewhere"));
    EXPECT_FALSE(local.count("here"));
    EXPECT_EQ(server.at("here")["isDeleted"], "Y") << "deletion wins over a later change";
    // With equal times neither side is written, so the two titles still differ after a successful
    // run.
    EXPECT_EQ(local.at("same")->title(), QStringLiteral("Mine"));
    EXPECT_EQ(server.at("same")["title"], "Theirs");
    EXPECT_EQ(server.at("dated")["title"], "Newer");
    EXPECT_EQ(local.at("fresh")->title(), QStringLiteral("Fresh"));
    EXPECT_TRUE(local.at("fresh")->hasSync);

    Calls sent = calls(requestsSince(before));
    // Without the listings and bind checks only the writes remain, in order. "same", "gone" and
    // "fresh" cause no list write, and "elsewhere" gets its DELETE although the server already has
    // it as deleted.
    std::erase_if(sent, [](const std::string& call) { return call.find("/all") != std::string::npos || call.find("bind") != std::string::npos; });
    EXPECT_EQ(sent, (Calls{"POST file/schedule/group", "PUT file/schedule/group", "POST file/schedule/task",
                           "DELETE file/schedule/group/elsewhere", "DELETE file/schedule/group/here"}))
        << "the unsynced task of the vanished list goes up before the list's deletion marks it";
}

// The list goes up as "mine" and the fake files it under "server-id". The local list and its tasks
// have to take the new id before the tasks are sent, or t1 would go up pointing to a list the
// server does not know.
TEST_F(TodoCloudTest, AListTheServerGivesAnotherIdMovesWithItsTasks) {
    TodoDevice& a = device(QStringLiteral("a"));
    store(a, TaskGroupList{localGroup("mine", 5)});
    store(a, TaskList{localTask("t1", QStringLiteral("mine"), 5)});
    cloud.withModel([](CloudModel& model) { model.todo.nextInsertId = "server-id"; });
    syncOk(a);
    const auto local = groupsOf(a);
    EXPECT_FALSE(local.count("mine"));
    ASSERT_TRUE(local.count("server-id"));
    EXPECT_TRUE(local.at("server-id")->hasSync);
    EXPECT_EQ(tasksOf(a).at("t1")->taskListId, QStringLiteral("server-id"));
    EXPECT_EQ(cloudTasks(cloud).at("t1")["taskListId"], "server-id") << "the task went up under the new list";
}

// Sent with its refused list, the task would sit on the server in a list it does not hold, and
// the other device would take the list for deleted and delete the task.
TEST_F(TodoCloudTest, ATaskWaitsWhileItsNewListCouldNotReachTheServer) {
    TodoDevice& a = device(QStringLiteral("a"));
    TodoDevice& b = device(QStringLiteral("b"));
    store(a, TaskList{localTask("t1", std::nullopt, 5), localTask("t2", std::nullopt, 5)});
    syncOk(a);
    syncOk(b);
    store(a, TaskGroupList{localGroup("new", 10)});
    TaskPtr moved = tasksOf(a).at("t1");
    moved->taskListId = QStringLiteral("new");
    // 10 is later than the synced 5, so the move counts as the newer change. t1 is already on the
    // server while t3 has never been there, so both an update and a creation have to hold back.
    moved->lastModified = 10;
    store(a, TaskList{moved, localTask("t3", QStringLiteral("new"), 10)});
    cloud.setFault("POST", "file/schedule/group", {.status = 500});
    // The run still counts as successful although the list was refused.
    syncOk(a);
    EXPECT_FALSE(cloudTasks(cloud).count("t3")) << "neither task of the list goes";
    EXPECT_TRUE(cloudTasks(cloud).at("t1")["taskListId"].is_null());

    syncOk(b);
    EXPECT_TRUE(tasksOf(b).count("t1")) << "kept on the other device";
    // The fault was spent on one request, so this run creates the list and then sends both tasks.
    syncOk(a);
    syncOk(b);
    EXPECT_EQ(tasksOf(b).at("t1")->taskListId, QStringLiteral("new"));
    EXPECT_EQ(tasksOf(b).at("t3")->taskListId, QStringLiteral("new"));
    EXPECT_EQ(cloudTasks(cloud).at("t1")["isDeleted"], "N");
}

TEST_F(TodoCloudTest, AnUnavailableListingStopsTheRunBeforeAnyWrite) {
    TodoDevice& a = device(QStringLiteral("a"));
    store(a, TaskGroupList{localGroup("new", 5)});
    store(a, TaskList{localTask("t1", std::nullopt, 5)});
    cloud.setFault("POST", "file/schedule/group/all", {.status = 500});
    const std::size_t before = cloud.requests().size();
    // sync instead of syncOk, because this run is meant to fail.
    const Either<bool> result = sync(a);
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.failureRef().message, QStringLiteral("SyncTaskGroupUseCase net data is Null"));
    // The binding is checked when the request is made and again when the debounced run starts,
    // hence two bind calls.
    EXPECT_EQ(calls(requestsSince(before)), (Calls{"POST equipment/bind/status", "POST equipment/bind/status", "POST file/schedule/group/all"}))
        << "no task listing, nothing sent";
    // With the mark still unset, a later run can create the list on the server.
    EXPECT_FALSE(groupsOf(a).at("new")->hasSync);
}

TEST_F(TodoCloudTest, AFailedListDeleteKeepsTheTombstoneUntilTheServerConfirms) {
    TodoDevice& a = device(QStringLiteral("a"));
    store(a, TaskGroupList{localGroup("g", 5, true, true)});
    store(a, TaskList{[] {
        TaskPtr t = localTask("t", QStringLiteral("g"), 5, true);
        // Marked on the device only; the server's copy below is built from an unmarked task, so
        // that the two sides disagree.
        t->isDeleted = true;
        return t;
    }()});
    cloud.withModel([](CloudModel& model) {
        model.todo.groups = {serverGroup("g", 5)};
        model.todo.tasks = {serverTask(localTask("t", QStringLiteral("g"), 5, true))};
    });
    cloud.setFault("DELETE", "file/schedule/group", {.status = 500});
    cloud.setFault("DELETE", "file/schedule/task", {.status = 500});
    // Refused deletes do not fail the run, and the marked rows record that they are still owed.
    // Were the rows dropped now, the next listing would bring g and t back as new.
    syncOk(a);
    EXPECT_TRUE(groupsOf(a).at("g")->isDeleted) << "still marked";
    EXPECT_EQ(tasksOf(a).at("t")->isDeleted, true);
    EXPECT_EQ(cloudGroups(cloud).at("g")["isDeleted"], "N");

    // Both faults are spent, so the deletes are repeated and succeed. The local rows go, while the
    // server keeps its entries and flags them "Y".
    syncOk(a);
    EXPECT_FALSE(groupsOf(a).count("g"));
    EXPECT_FALSE(tasksOf(a).count("t"));
    EXPECT_EQ(cloudGroups(cloud).at("g")["isDeleted"], "Y");
    EXPECT_EQ(cloudTasks(cloud).at("t")["isDeleted"], "Y");
    // The server still holds both entries as deleted, and a further run must not take them for
    // something new to this device.
    syncOk(a);
    EXPECT_TRUE(groupsOf(a).empty() && tasksOf(a).empty()) << "nothing comes back";
}

}  // namespace
}  // namespace iw::calendar::test
