// The sync driver and the socket trigger on the fake clock, with the fake push client and the
// fake cloud.

#include "todo_records.h"

#include "calendar/domain/sync/auto_sync_use_case.h"
#include "lib_base/push_service.h"
#include "lib_base/socket_manager_client.h"
#include "sync_base/core/push_socket_client.h"
#include "test_support/log_tail.h"
#include "test_support/scripted_eio_peer.h"

namespace iw::calendar::test {
namespace {

using iw::test::LogTail;

struct Outcomes {
    std::vector<int> heard;  // the request numbers whose callback ran, in order
    std::function<void(Either<bool>)> callbackOf(int number) {
        return [this, number](Either<bool>) { heard.push_back(number); };
    }
};

// The driver's binding checks answered since the tail began.
qsizetype bindingAnswers(const LogTail& tail) { return tail.matching(QStringLiteral("SyncDataUseCase _isBound result")).size(); }

std::size_t countOf(const std::vector<RecordedRequest>& requests, const std::string& path) {
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const RecordedRequest& r) { return r.path == "/api/" + path; }));
}

TEST_F(TodoCloudTest, RequestsWithinThreeSecondsMakeOneRunForTheLastOne) {
    TodoDevice& a = device(QStringLiteral("a"));
    Outcomes outcomes;
    LogTail tail(QStringLiteral("calendar"));
    LogTail everything;  // the request logger's lines too, "channel" among their headers
    runTask(a.driver->call({true, outcomes.callbackOf(1)}));
    clock.advance(1s);
    runTask(a.driver->call({true, outcomes.callbackOf(2)}));
    clock.advance(2900ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(countOf(cloud.requests(), "file/schedule/group/all"), 0u);
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return !outcomes.heard.empty(); }));
    EXPECT_EQ(outcomes.heard, std::vector<int>{2});
    EXPECT_EQ(countOf(cloud.requests(), "file/schedule/group/all"), 1u);

    EXPECT_FALSE(tail.matching(QStringLiteral("SyncDataUseCase debounce 3s then executeSync")).isEmpty());
    EXPECT_FALSE(tail.matching(QStringLiteral("SyncTaskUseCase action:_SyncTaskAction.syncFinish")).isEmpty());
    const QStringList all = everything.lines();
    EXPECT_FALSE(everything.matching(QStringLiteral("file/schedule/group/all")).isEmpty()) << "the requests are logged";
    for (const QString& line : all) EXPECT_FALSE(line.contains(QString::fromStdString(token))) << line.toStdString();
}

TEST_F(TodoCloudTest, UnforcedRequestsNeedTheSocketAndEveryRequestTheBinding) {
    TodoDevice& a = device(QStringLiteral("a"));
    Outcomes outcomes;
    for (int state : {-1, 0, 1}) {
        LogTail tail(QStringLiteral("calendar"));
        if (state >= 0) {
            a.socket->setOnStartSync([] {});
            push.publishState(state);
            QCoreApplication::processEvents();
        }
        runTask(a.driver->call({false, outcomes.callbackOf(state)}));
        EXPECT_FALSE(a.driver->isDebouncing());
        EXPECT_EQ(tail.matching(QStringLiteral("SyncDataUseCase skip sync: force=false, socketState=%1").arg(state)).size(), 1) << state;
    }
    EXPECT_TRUE(cloud.requests().empty());

    struct Row {
        std::optional<std::string> bindValue;  // none: the check fails
        bool runs;
    } rows[] = {{"N", true}, {"B", true}, {"U", false}, {std::nullopt, false}};
    for (const Row& row : rows) {
        if (row.bindValue) cloud.withModel([&](CloudModel& model) { model.users[0].bindValue = *row.bindValue; });
        else cloud.setFault("POST", "equipment/bind/status", {.status = 500});
        runTask(a.driver->call({true, outcomes.callbackOf(9)}));
        EXPECT_EQ(a.driver->isDebouncing(), row.runs) << row.bindValue.value_or("failed");
        a.driver->dispose();
    }
    EXPECT_EQ(a.toasts.size(), 1) << "the failed check: " << a.toasts.join(u'|').toStdString();
}

TEST_F(TodoCloudTest, ARunStalledForThirtySecondsIsCancelledAndNothingOfItReachesTheNext) {
    TodoDevice& a = device(QStringLiteral("a"));
    store(a, TaskList{localTask("new", std::nullopt, 5)});
    Outcomes outcomes;
    const LogTail tail(QStringLiteral("calendar"));
    cloud.setFault("POST", "file/schedule/task/all", {.stall = true});
    runTask(a.driver->call({true, outcomes.callbackOf(1)}));
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return cloud.stalledCount() == 1; }));

    runTask(a.driver->call({true, outcomes.callbackOf(2)}));
    clock.advance(3s);
    // The second run's binding check answered: from there it either waits for the first or
    // starts its own at once, which it logs before anything of it leaves.
    ASSERT_TRUE(waitUntil([&] { return bindingAnswers(tail) == 4; }));
    EXPECT_EQ(tail.matching(QStringLiteral("SyncDataUseCase _syncTaskGroup start")).size(), 1) << "the second run waits for the first";
    EXPECT_EQ(countOf(cloud.requests(), "file/schedule/group/all"), 1u);
    clock.advance(29s);
    QCoreApplication::processEvents();
    EXPECT_EQ(countOf(cloud.requests(), "file/schedule/group/all"), 1u);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !outcomes.heard.empty(); }));
    EXPECT_EQ(outcomes.heard, std::vector<int>{2});
    EXPECT_TRUE(cloudTasks(cloud).count("new"));

    const std::size_t before = cloud.requests().size();
    const LogTail released;
    const LogTail releasedSteps(QStringLiteral("calendar"));
    cloud.releaseStalled();
    // The old run resumes as its answer passes the request logger; a step of it past that point
    // would log before it goes on.
    ASSERT_TRUE(waitUntil([&] { return !released.matching(QStringLiteral("*** Response ***")).isEmpty(); }));
    EXPECT_TRUE(releasedSteps.lines().isEmpty()) << releasedSteps.lines().join(u'\n').toStdString();
    EXPECT_EQ(outcomes.heard, std::vector<int>{2}) << "the old run's callback never fires";
    EXPECT_TRUE(requestsSince(before).empty()) << "nor does it send its steps";
}

TEST_F(TodoCloudTest, DisposeStopsAcceptedRequestsAndThoseInTheirBindingCheck) {
    TodoDevice& a = device(QStringLiteral("a"));
    Outcomes outcomes;
    runTask(a.driver->call({true, outcomes.callbackOf(1)}));
    // Counted first: the HTTP client may send the next check before this thread reads on.
    const std::size_t before = cloud.requests().size();
    const LogTail tail(QStringLiteral("calendar"));
    startDetached(a.driver->call({true, outcomes.callbackOf(2)}));  // still in its binding check
    a.driver->dispose();
    // The check in flight is answered in its own time (before the clock moves: its connect
    // limit runs on the fake clock); the request it answers is dropped there and then.
    ASSERT_TRUE(waitUntil([&] { return bindingAnswers(tail) == 1; }));
    EXPECT_FALSE(a.driver->isDebouncing());
    // Then nothing more may follow: a run would start on the debounce as the clock moves.
    clock.advance(5s);
    EXPECT_TRUE(tail.matching(QStringLiteral("SyncDataUseCase debounce")).isEmpty());
    EXPECT_EQ(calls(requestsSince(before)), (std::vector<std::string>{"POST equipment/bind/status"})) << "only the check in flight";
    EXPECT_TRUE(outcomes.heard.empty());
}

TEST_F(TodoCloudTest, TheSocketAsksForUnforcedRunsThatTheDebounceMerges) {
    TodoDevice& a = device(QStringLiteral("a"));
    AutoSyncUseCase autoSync(a.socket);
    int synced = 0;
    const AutoSyncParams params{[&] { ++synced; }, a.driver.get()};
    runTask(autoSync.call(params));
    EXPECT_EQ(a.socket->getSocketState(), -1);

    push.deliver(todoSocketEvent, std::string(R"({"code":"200","data":{}})"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(a.driver->isDebouncing()) << "a notice at state -1 is skipped";

    push.publishState(2);
    ASSERT_TRUE(waitUntil([&] { return a.driver->isDebouncing(); }));
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return synced == 1; }));
    EXPECT_EQ(countOf(cloud.requests(), "file/schedule/group/all"), 1u);

    const std::size_t before = cloud.requests().size();
    const LogTail notices(QStringLiteral("calendar"));
    // A notice is handled as it is delivered; a request it made would be logged by then.
    push.deliver(todoSocketEvent, std::string(R"({"code":"500","msg":"no"})"));
    push.deliver(todoSocketEvent, std::string("not json"));
    EXPECT_TRUE(notices.matching(QStringLiteral("SyncDataUseCase call")).isEmpty()) << "an error report or text that is no JSON starts nothing";
    EXPECT_TRUE(requestsSince(before).empty());

    const LogTail tail(QStringLiteral("calendar"));
    runTask(autoSync.call(params));  // started twice: the listener is there twice
    const std::size_t twice = cloud.requests().size();
    push.deliver(todoSocketEvent, std::string(R"({"code":"200"})"));
    // Every request's check answered (the start's and the notice's), so all are accepted.
    ASSERT_TRUE(waitUntil([&] { return bindingAnswers(tail) == tail.matching(QStringLiteral("SyncDataUseCase call")).size(); }));
    ASSERT_TRUE(a.driver->isDebouncing());
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return synced >= 2; }));
    // A run starts only as the clock moves past a debounce, and logs it there.
    EXPECT_EQ(tail.matching(QStringLiteral("SyncDataUseCase debounce")).size(), 1) << "the requests make one run";
    EXPECT_EQ(countOf(requestsSince(twice), "file/schedule/group/all"), 1u);

    autoSync.stop();
    EXPECT_EQ(a.socket->getSocketState(), 0);
    push.deliver(todoSocketEvent, std::string(R"({"code":"200"})"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(a.driver->isDebouncing()) << "stopped: state 0 until the next change";
}

TEST_F(TodoCloudTest, AToDoNoticeFromTheSocketIoPeerIsAcknowledgedAndStartsOneRun) {
    iw::test::ScriptedEioPeer peer;
    peer.setGreeting(iw::test::ScriptedEioPeer::openPacket(600000, 60000));
    const QString api = QStringLiteral("https://api.cn.example.test/api/");
    PushSocketSources sources;
    sources.token = [] { return QStringLiteral("tok"); };
    sources.clientId = [] { return QStringLiteral("c1d2"); };
    sources.baseUrl = [api] { return api; };
    sources.isPrivate = [] { return false; };
    sources.privateCloudUrl = [] { return std::optional<QString>(); };
    sources.pushHosts = [api, push = peer.origin().toString()] { return std::vector<PushHost>{{api, push}}; };
    sources.signingKey = [] { return QByteArray("a-test-key"); };
    auto client = std::make_unique<SocketManagerClient>(sources, push_service::createOps());
    {
        const std::unique_ptr<sync_base::PushSocketClient> pushClient = sync_base::pushSocketClientOver(*client);
        TodoDevice& a = device(QStringLiteral("a"));
        auto socket = std::make_shared<SocketRepositoryImpl>(
            std::make_shared<SocketIODataSource>(std::make_unique<sync_base::SocketManager>(todoSocketEvent, *pushClient)));
        SyncDataUseCase driver(a.net, a.db, socket, a.bindStatus);
        AutoSyncUseCase autoSync(socket);
        int synced = 0;
        runTask(autoSync.call(AutoSyncParams{[&] { ++synced; }, &driver}));
        client->connect();
        ASSERT_TRUE(waitUntil([&] { return driver.isDebouncing(); })) << "the connection asks for a run";
        clock.advance(3s);
        ASSERT_TRUE(waitUntil([&] { return synced == 1; }));

        peer.send(QStringLiteral(R"(42["to-do","{\"code\":\"200\"}"])"));
        ASSERT_TRUE(waitUntil([&] { return peer.received().contains(R"(42["to-do","Received"])"); }));
        ASSERT_TRUE(waitUntil([&] { return driver.isDebouncing(); }));
        clock.advance(3s);
        ASSERT_TRUE(waitUntil([&] { return synced == 2; }));
        EXPECT_EQ(countOf(cloud.requests(), "file/schedule/group/all"), 2u);
        autoSync.stop();
        driver.dispose();
    }
    client.reset();
}

}  // namespace
}  // namespace iw::calendar::test
