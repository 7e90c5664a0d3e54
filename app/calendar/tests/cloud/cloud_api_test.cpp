// The to-do cloud API against the fake cloud: what goes on the wire, how replies decode, the
// paging of the listings and the bind status.

#include "todo_cloud_fixture.h"

#include "lib_base/bind_status.h"
#include "lib_base/translation.h"

#include <set>

namespace iw::calendar::test {
namespace {

// importance, links, recurrence and taskListId stay unset so that they go out as null, and the
// distinct numbers show which field ended up under which key. taskBody spells out exactly this
// model, so the two have to change together.
TaskModel sampleTask() {
    TaskModel model;
    model.completedTime = 7;
    model.detail = QStringLiteral("d");
    model.dueTime = 9;
    model.isDeleted = false;
    model.isReminderOn = std::nullopt;
    model.lastModified = 11;
    model.status = QStringLiteral("needsAction");
    model.taskId = QStringLiteral("t1");
    model.title = QStringLiteral("Ink");
    model.sort = 1;
    model.sortCompleted = 2;
    model.sortTime = 3;
    model.planerSort = 4;
    model.planerSortTime = 5;
    return model;
}

// No userId is set, so the bodies expected below have null for it. The deleted flag travels as a
// JSON true or false here, whereas taskBody has "N" for a task.
TaskGroupModel sampleGroup(bool deleted) {
    TaskGroupModel model;
    model.taskListId = QStringLiteral("g1");
    model.title = QStringLiteral("Home");
    model.lastModified = 5;
    model.createTime = 4;
    model.isDeleted = deleted;
    return model;
}

// Compared as text and not as parsed JSON, so key order, spacing and the explicit nulls all count.
// The reminder left at nullopt is expected as "N", not as null.
const char* const taskBody =
    R"({"completedTime":7,"detail":"d","dueTime":9,"importance":null,"isDeleted":"N","isReminderOn":"N","lastModified":11,)"
    R"("links":null,"recurrence":null,"status":"needsAction","taskId":"t1","taskListId":null,"title":"Ink","sort":1,)"
    R"("sortCompleted":2,"sortTime":3,"planerSort":4,"planerSortTime":5})";

// The recorded requests are matched to the table rows by position, so a call added or moved here
// needs its row added or moved as well.
TEST_F(TodoCloudTest, EachCallSendsItsMethodPathBodyAndOnlyTheChannelHeaderOfItsOwn) {
    TodoDevice& a = device(QStringLiteral("a"));
    NetDatasource& source = *a.netSource;
    const auto addGroup = [&] { return runTask(source.addTaskGroup(sampleGroup(false))).isSuccess(); };
    // Only what goes out matters here, so the answer is dropped, as are those of the two listings;
    // decoding, paging and the bind status have tests of their own.
    runTask(source.getBindStatus());
    runTask(source.getTaskGroupList(std::nullopt));
    EXPECT_TRUE(addGroup());
    EXPECT_TRUE(runTask(source.updateTaskGroup(sampleGroup(true))));
    EXPECT_TRUE(runTask(source.deleteTaskGroup(QStringLiteral("g1"))));
    runTask(source.getAllTask(QStringLiteral("20"), std::nullopt, std::nullopt));
    EXPECT_TRUE(runTask(source.addTask(sampleTask())).isSuccess());
    EXPECT_TRUE(runTask(source.updateTasks({sampleTask()})));
    EXPECT_TRUE(runTask(source.deleteTask(QStringLiteral("t1"))));

    // With token T, client id C and random code R the value is T_WINDOWSC_R: there is no separator
    // between the platform name and the client id.
    const std::string channel = token + "_WINDOWS" + clientId() + "_" + randomCode.toStdString();
    struct Row {
        const char* method;
        const char* path;
        std::string body;
        // True for the six calls that write; for the bind check and the two listings the header
        // has to come back empty.
        bool channel;
    } rows[] = {
        {"POST", "equipment/bind/status", "", false},
        {"POST", "file/schedule/group/all", R"({"maxResults":null,"pageToken":null})", false},
        {"POST", "file/schedule/group", R"({"taskListId":"g1","userId":null,"title":"Home","lastModified":5,"createTime":4,"isDeleted":false})", true},
        {"PUT", "file/schedule/group", R"({"taskListId":"g1","userId":null,"title":"Home","lastModified":5,"createTime":4,"isDeleted":true})", true},
        {"DELETE", "file/schedule/group/g1", "", true},
        {"POST", "file/schedule/task/all", R"({"maxResults":"20","nextSyncToken":null,"nextPageTokens":null})", false},
        {"POST", "file/schedule/task", taskBody, true},
        {"PUT", "file/schedule/task/list", std::string(R"({"updateScheduleTaskList":[)") + taskBody + R"(],"taskListId":null})", true},
        {"DELETE", "file/schedule/task/t1", "", true},
    };
    // What the shared interceptor, the HTTP stack and the loopback server add; the to-do client
    // adds only "channel".
    const std::set<std::string> common{"version", "x-access-token", "equipmentNo", "fVersion", "platform", "Content-Type",
                                       "Content-Length", "Host", "Connection", "Accept-Encoding", "Accept-Language", "User-Agent",
                                       "LOCAL_ADDR", "LOCAL_PORT", "REMOTE_ADDR", "REMOTE_PORT"};
    const std::vector<RecordedRequest> requests = cloud.requests();
    // This has to end the test on a mismatch, because the loop indexes the requests by row number
    // and would read past the end of a shorter list.
    ASSERT_EQ(requests.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const RecordedRequest& request = requests[i];
        SCOPED_TRACE(row.path);
        EXPECT_EQ(request.method, row.method);
        EXPECT_EQ(request.path, std::string("/api/") + row.path);
        EXPECT_EQ(request.query, "");
        EXPECT_EQ(request.body, row.body);
        EXPECT_EQ(request.header("channel"), row.channel ? channel : "");
        // "channel" is let through for each request here, because the comparison above already
        // decides whether that request may carry a value in it.
        for (const auto& [name, value] : request.headers)
            EXPECT_TRUE(name == "channel" || common.count(name)) << "a header of its own: " << name;
    }

    // Left to the end, since the rows above expect a channel built with the token. Without a token
    // its part is simply empty, and no placeholder text takes its place.
    auth->setToken(std::nullopt);
    EXPECT_TRUE(source.channel().startsWith(QStringLiteral("_WINDOWS"))) << source.channel().toStdString();
}

// A plain TEST, because decoding literals needs neither the cloud nor a device. Strictness differs
// by field: some wrong values fall back to a default and others throw, so making the decoder
// uniformly lenient or uniformly strict would break part of these checks.
TEST(TodoWire, RepliesDecodeByTheirRulesAndAWrongKindFailsTheReply) {
    const auto task = [](const char* json) { return TaskModel::fromJson(WireJson::parse(json)); };
    const auto group = [](const char* json) { return TaskGroupModel::fromJson(WireJson::parse(json)); };
    EXPECT_TRUE(group(R"({"taskListId":"g"})").isDeleted) << "no isDeleted: deleted";
    EXPECT_FALSE(group(R"({"isDeleted":"N"})").isDeleted);
    // The id arrives as a number and is held as text in the entity. The same id sent as text is
    // refused further down.
    EXPECT_EQ(group(R"({"userId":12345})").toEntity()->userId, QStringLiteral("12345"));
    EXPECT_TRUE(group(R"({"taskListId":"g"})").toEntity()->hasSync);
    // Reading and writing treat a missing value differently: null is read as on, while a model
    // without a reminder value is written as "N" in taskBody.
    for (const char* on : {R"({"isReminderOn":"Y"})", R"({"isReminderOn":"true"})", R"({"isReminderOn":null})"})
        EXPECT_EQ(task(on).isReminderOn, true) << on;
    EXPECT_EQ(task(R"({"isReminderOn":"N"})").isReminderOn, false);
    // The sort numbers are lenient. A fraction is cut off, so 3.9 gives 3 and is not rounded to 4,
    // while text or an absent key gives 0.
    EXPECT_EQ(task(R"({"sort":3.9})").sort, 3);
    EXPECT_EQ(task(R"({"sort":"5"})").sort, 0);
    EXPECT_EQ(task(R"({"sort":1})").planerSortTime, 0);
    // Times and titles are strict: 1.5 throws as a dueTime, though as a sort it would be cut to 1.
    for (const char* bad : {R"({"dueTime":1.5})", R"({"title":7})", R"({"lastModified":"5"})"})
        EXPECT_THROW(task(bad), TodoWireError) << bad;
    EXPECT_THROW(group(R"({"userId":"12345"})"), TodoWireError);
    // One unreadable task fails the whole reply even though it says success, so a shortened list
    // cannot pass for the complete one.
    EXPECT_THROW(TasksResponse::fromJson(WireJson::parse(R"({"success":true,"scheduleTask":[{"dueTime":1.5}]})")), TodoWireError);
    const TaskPtr entity = task(R"({"taskId":"t","title":"x","isDeleted":"N"})").toEntity();
    EXPECT_TRUE(entity->hasSync);
    EXPECT_FALSE(entity->hasChange);
    EXPECT_EQ(entity->isDeleted, false);
}

// The sync deletes a synced local list that the server's listing lacks. Half a listing handed on
// as complete would therefore look like deletions, which is why getTaskGroupList answers null
// instead of the groups read so far.
TEST_F(TodoCloudTest, AListingUnavailableOnAnyPageOrUnreadableGivesNoGroupsAtAll) {
    TodoDevice& a = device(QStringLiteral("a"));
    cloud.withModel([](CloudModel& model) {
        // Two per page splits the three groups into g1 and g2, then g3. That makes two requests,
        // the second carrying the token "2" from the first reply.
        model.todo.groupPageSize = 2;
        for (const char* id : {"g1", "g2", "g3"})
            model.todo.groups.push_back({{"taskListId", id}, {"userId", 1}, {"title", id}, {"lastModified", 1}, {"createTime", 1}, {"isDeleted", "N"}});
    });
    const std::optional<TaskGroupList> three = runTask(a.net->getTaskGroupList());
    ASSERT_TRUE(three);
    EXPECT_EQ(three->size(), 3u);
    std::vector<RecordedRequest> pages = cloud.requests();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].body, R"({"maxResults":null,"pageToken":"2"})");

    // k = 2 lets the first page through, so two groups have already been read when the failure
    // comes.
    cloud.setNumberedFault({.kind = NumberedFault::Kind::status, .k = 2, .method = "POST", .path = "file/schedule/group/all"});
    EXPECT_FALSE(runTask(a.net->getTaskGroupList())) << "the second page failed: null, not two";
    // This reply is readable JSON, but success is false, and that counts as unavailable too.
    cloud.setFault("POST", "file/schedule/group/all", {.body = R"({"success":false,"errorCode":"E1"})"});
    EXPECT_FALSE(runTask(a.net->getTaskGroupList()));
    cloud.withModel([](CloudModel& model) { model.todo.groups[0]["userId"] = "12345"; });
    EXPECT_FALSE(runTask(a.net->getTaskGroupList())) << "a user id as text";
    cloud.withModel([](CloudModel& model) {
        // The id becomes a number again first, so that the next failure can come only from the
        // token.
        model.todo.groups[0]["userId"] = 1;
        // The fake now names the same next page each time. The client has to notice the repetition
        // and give up; if it just followed the token, the call would not return.
        model.todo.repeatedPageToken = "again";
    });
    EXPECT_FALSE(runTask(a.net->getTaskGroupList())) << "a token repeated for ever";
}

TEST_F(TodoCloudTest, TaskPagesCarryThePreviousTokensAndTheSameMaxResults) {
    TodoDevice& a = device(QStringLiteral("a"));
    cloud.withModel([](CloudModel& model) {
        // 45 tasks at 20 a page make pages of 20, 20 and 5, hence three requests with the page
        // tokens null, "20" and "40". Each task needs its own id, because sampleTask gives t1
        // every time.
        for (int i = 0; i < 45; ++i) {
            TaskModel t = sampleTask();
            t.taskId = QStringLiteral("t%1").arg(i);
            model.todo.tasks.push_back(t.toJson());
        }
    });
    EXPECT_EQ(runTask(a.net->getAllTask(QStringLiteral("20"))).size(), 45u);
    const std::vector<RecordedRequest> pages = cloud.requests();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].body, R"({"maxResults":"20","nextSyncToken":null,"nextPageTokens":null})");
    EXPECT_EQ(pages[1].body, R"({"maxResults":"20","nextSyncToken":1709629621000,"nextPageTokens":"20"})");
    EXPECT_EQ(pages[2].body, R"({"maxResults":"20","nextSyncToken":1709629621000,"nextPageTokens":"40"})");

    cloud.setFault("POST", "file/schedule/task/all", {.body = R"({"success":false,"errorCode":"E1","errorMsg":"no"})"});
    // Failure is reported differently from the list listing: getAllTask returns a plain list and
    // throws, where getTaskGroupList answers null.
    EXPECT_THROW(runTask(a.net->getAllTask(QStringLiteral("20"))), TodoListingError);
    cloud.withModel([](CloudModel& model) { model.todo.repeatedPageToken = "again"; });
    EXPECT_THROW(runTask(a.net->getAllTask(QStringLiteral("20"))), TodoListingError);
}

TEST_F(TodoCloudTest, TheBindValueIsStoredAndAnswered) {
    TodoDevice& a = device(QStringLiteral("a"));
    struct Row {
        const char* reply;
        BindStatus stored;
        // Kept apart from the stored value because the two can differ: a reply without bindValue
        // is stored as bind but answered as notBond. In the last row success is false, and "U" is
        // stored and answered all the same.
        DeviceBindStatus answer;
    } rows[] = {
        {R"({"success":true,"bindValue":"N"})", BindStatus::none, DeviceBindStatus::notBond},
        {R"({"success":true})", BindStatus::bind, DeviceBindStatus::notBond},
        {R"({"success":true,"bindValue":"B"})", BindStatus::bind, DeviceBindStatus::binding},
        {R"({"success":false,"bindValue":"U"})", BindStatus::unbind, DeviceBindStatus::unbind},
    };
    for (const Row& row : rows) {
        cloud.setFault("POST", "equipment/bind/status", {.body = row.reply});
        const Either<DeviceBindStatus> answer = runTask(a.bindStatus->call());
        ASSERT_TRUE(answer.isValue()) << row.reply;
        EXPECT_EQ(answer.valueRef(), row.answer) << row.reply;
        EXPECT_EQ(auth->bindValue(), row.stored) << row.reply;
    }
    EXPECT_TRUE(a.toasts.isEmpty());

    cloud.setFault("POST", "equipment/bind/status", {.status = 401});
    EXPECT_TRUE(runTask(a.bindStatus->call()).isFailure());
    EXPECT_TRUE(a.toasts.isEmpty()) << "401: the sign-out says enough";
}

TEST_F(TodoCloudTest, ABindCheckWithoutAnAnswerShowsTheSyncFailedToast) {
    TodoDevice& a = device(QStringLiteral("a"));
    HttpManager::_getInstance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api/"));
    const Either<DeviceBindStatus> answer = runTask(a.bindStatus->call());
    // Put back before the assertions: the HttpManager instance is shared, and a failing ASSERT
    // leaves the test at once, which would keep the dead address in place.
    HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
    ASSERT_TRUE(answer.isFailure());
    EXPECT_TRUE(answer.failureRef().message.startsWith(QStringLiteral("GetBindStatusUseCase error:")));
    // Comparing the whole list also proves that the toast appears just once.
    EXPECT_EQ(a.toasts, QStringList{QStringLiteral("To-Do Sync Failed. ") + tr(QStringLiteral("file_explorer_sync_net_error"))});
}

}  // namespace
}  // namespace iw::calendar::test
