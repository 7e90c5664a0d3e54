// The generic sync engine with fake handlers and a fake push socket: when changes become
// tasks, when full syncs start, the queue's order and clearing, and the statuses it publishes.

#include "test_support/fake_push_socket_client.h"

#include "sync_base/sync/engine/sync_engine.h"

#include "lib_base/guarded_context.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace iw::sync_base::test {
namespace {

using iw::test::FakePushSocketClient;

using nlohmann::ordered_json;
using namespace std::chrono_literals;

// Log of what ran, shared by every task of a test.
struct RunLog {
    QStringList ran;
};

// A task that records its name and, when held, waits until released; it may fail.
class RecordingTask : public SyncTask {
public:
    // The log is held by reference and must outlive the task, including one still waiting in a
    // queue.
    RecordingTask(RunLog& log, QString name, TaskPriority priority, bool fails = false)
        : SyncTask(priority), log_(log), name_(std::move(name)), fails_(fails) {}
    QString typeName() const override { return name_; }
    // Takes effect only if set before execute() reaches its check, so the handler below holds a
    // task before handing it out.
    void hold() { held_ = true; }
    void release() { held_ = false; }

protected:
    QCoro::Task<> execute() override {
        // Logged before any wait or failure, so the log tells which tasks started and in what
        // order, not which ones finished well.
        log_.ran.append(name_);
        if (held_) co_await waitRelease();
        // Thrown only after the hold ends, so a failing task can be held as well.
        if (fails_) throw IwError(name_ + QStringLiteral(" failed"));
    }

private:
    // Polls on the installed clock. Under the fake clock, release() alone does not resume the
    // task; the clock must also advance, which settle() does.
    QCoro::Task<> waitRelease() {
        while (held_) co_await iw::clock().sleep(10ms);
    }
    RunLog& log_;
    QString name_;
    bool fails_;
    bool held_ = false;
};

// Makes a task per event named after its entity id, or the full task without one.
class FakeHandler : public IEntityHandler {
public:
    explicit FakeHandler(RunLog& log) : log_(log) {}
    Broadcast<DataChangeEvent>& changeStream() override { return changes; }
    // No event asks for the full task. With custom data the name is its JSON dump, so the text x
    // becomes "x" with its quotes; otherwise the plain entity id is the name. The quotes thus show
    // by which way an event came.
    std::shared_ptr<SyncTask> createTask(const std::optional<DataChangeEvent>& event) override {
        if (!event) {
            lastFull = std::make_shared<RecordingTask>(log_, QStringLiteral("full"), TaskPriority::full, failFull);
            // The flag is read when the task is made. Clearing holdFull later affects the next
            // full task only; the present one needs lastFull->release().
            if (holdFull) lastFull->hold();
            return lastFull;
        }
        const QString name = event->customData ? QString::fromStdString(event->customData->dump())
                                               : QString::fromStdString(event->entityId.get<std::string>());
        // A null pointer tells the engine that this event has no task. The compared text includes
        // the quotes, so it matches custom data, not a plain entity id.
        if (name == QLatin1String("\"unknown\"")) return nullptr;
        // The entity id "bad" gives a task that throws, which lets a test cause a failure through
        // an ordinary change.
        auto task = std::make_shared<RecordingTask>(log_, name, TaskPriority::normal, name == QLatin1String("bad"));
        if (holdTasks) task->hold();
        tasks.push_back(task);
        return task;
    }
    void dispose() override { ++disposed; }

    Broadcast<DataChangeEvent> changes;
    std::shared_ptr<RecordingTask> lastFull;
    std::vector<std::shared_ptr<RecordingTask>> tasks;
    bool holdFull = false;
    bool holdTasks = false;
    bool failFull = false;
    int disposed = 0;

private:
    RunLog& log_;
};

// Lets a test start a full sync without waiting for it and look at the result later. Both flags
// are references used after suspension, so they must live until done is true.
QCoro::Task<> awaitFullSync(SyncEngine& engine, bool& done, bool& answer) {
    answer = co_await engine.startFullSync();
    done = true;
}

class SyncEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        // Two handlers share one log, so full tasks and change tasks appear in a single order
        // while their flags stay separate.
        full = std::make_shared<FakeHandler>(log);
        notes = std::make_shared<FakeHandler>(log);
        engine = std::make_unique<SyncEngine>(client);
        engine->setFullSyncHandler(full);
        engine->setAutoSyncHandler(notes);
        engine->registerEntityHandler(QStringLiteral("notes"), notes);
        // Each message is kept as text, so tests can match a prefix or filter by status name.
        messages = engine->statusStream().listen([this](const SyncMessage& message) { published.append(message.toString()); });
    }
    void TearDown() override {
        // The subscription ends first, so nothing is published into the fixture while the engine
        // goes. After the engine is destroyed, settle() lets steps already posted finish while the
        // fake clock is still installed.
        messages.cancel();
        engine.reset();
        settle();
        setClock(nullptr);
    }
    // Lets queued deliveries and posted task steps run; advances the clock for the queue's polls.
    void settle() {
        // 20 turns of 100 ms make 2 s of fake time, with events processed before each advance. A
        // released task polls every 10 ms, so it resumes well within one call.
        for (int turn = 0; turn < 20; ++turn) {
            QCoreApplication::processEvents();
            clock.advance(100ms);
        }
    }
    void change(const char* id) { notes->changes.add(DataChangeEvent(id, true, SyncOperation::update)); }
    void connect() {
        // State 2 is the connected one. Settling afterwards lets the full sync that it triggers
        // run, or reach its hold.
        client.publishState(2);
        settle();
    }

    iw::test::FakeClock clock;
    FakePushSocketClient client;
    RunLog log;
    std::shared_ptr<FakeHandler> full;
    std::shared_ptr<FakeHandler> notes;
    std::unique_ptr<SyncEngine> engine;
    BroadcastSubscription messages;
    QStringList published;
};

TEST_F(SyncEngineTest, AConnectionAlreadyUpStartsOneFullSyncOnceTheHandlersAreAttached) {
    FakePushSocketClient up;
    // Set without an announcement and before the engine exists, so the engine has to read the
    // state itself; no change of state will tell it.
    up.setStateQuietly(2);
    // A separate log, since the fixture's own engine is alive too.
    RunLog ran;
    auto fullHandler = std::make_shared<FakeHandler>(ran);
    SyncEngine late(up);
    late.setFullSyncHandler(fullHandler);
    late.setAutoSyncHandler(fullHandler);
    late.registerEntityHandler(QStringLiteral("notes"), fullHandler);
    settle();
    // One handler fills all three places, yet the full task runs once.
    EXPECT_EQ(ran.ran, QStringList{"full"});
}

TEST_F(SyncEngineTest, ChangesBecomeTasksOnlyWhileConnectedAndAfterAGoodFullSync) {
    EXPECT_EQ(client.calls, QStringList{"addEvent digest"});
    change("a");
    settle();
    EXPECT_TRUE(log.ran.isEmpty()) << "not connected: dropped";

    full->holdFull = true;
    connect();
    // The full sync is held at this point, so the change has to wait; its name appears in the log
    // only after the release.
    change("b");
    settle();
    EXPECT_EQ(log.ran, QStringList{"full"});
    // Both steps are needed: the flag frees later full tasks, release() the one already running.
    full->holdFull = false;
    full->lastFull->release();
    settle();
    EXPECT_EQ(log.ran, (QStringList{"full", "b"})) << "a change during the full sync runs after it";
    EXPECT_TRUE(engine->queue().fullSyncSucceeded());

    change("bad");
    settle();
    // A failed change task withdraws the earlier success, which decides how the next change is
    // treated.
    EXPECT_FALSE(engine->queue().fullSyncSucceeded());
    EXPECT_TRUE(published.last().startsWith(QStringLiteral("SyncMessage(status: SyncStatus.error, message: Task execution error bad failed")));
    log.ran.clear();
    change("c");
    settle();
    EXPECT_EQ(log.ran, QStringList{"full"}) << "after a failure a change starts a full sync, not its own task";
}

TEST_F(SyncEngineTest, PushesOfAListBecomeOneTaskPerItemInOrder) {
    connect();
    log.ran.clear();
    // Each item travels as custom data, hence the quoted names. The handler has no task for
    // "unknown"; it is skipped and the items after it still run.
    client.deliver(QStringLiteral("digest"), ordered_json(R"({"code":"200","data":["x","unknown","y","z"]})"));
    settle();
    EXPECT_EQ(log.ran, (QStringList{"\"x\"", "\"y\"", "\"z\""}));
}

TEST_F(SyncEngineTest, AFullSyncAskedWhileOneRunsAnswersFalseAndDroppedTasksHearFalse) {
    full->holdFull = true;
    connect();
    // The running full sync is held, so this answer cannot have waited for its end: the second
    // request is refused at once.
    EXPECT_FALSE(iw::test::runTask(engine->startFullSync()));
    const std::shared_ptr<RecordingTask> running = full->lastFull;
    // Two tasks wait behind the held full sync; stopping drops both, each told false.
    change("p");
    change("q");
    settle();
    int dropped = 0;
    // Set while the tasks are still waiting. Only a false result is counted, so a task that ran
    // well would leave the count short of 2.
    for (const auto& task : notes->tasks) task->onComplete = [&](bool success) { dropped += success ? 0 : 1; };
    engine->queue().stop();
    // The running task is let go only after stop(), to show that its end does not bring the
    // dropped ones back.
    running->release();
    settle();
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(log.ran, QStringList{"full"});
}

TEST_F(SyncEngineTest, AFullSyncAskedForDuringARunningTaskRunsAfterItAndCompletesTrue) {
    connect();
    notes->tasks.clear();
    // Set after connect(), so that the next change gives a task that keeps the queue busy.
    notes->holdTasks = true;
    change("slow");
    settle();
    // An assertion that ends the test, because tasks[0] is used below.
    ASSERT_EQ(notes->tasks.size(), 1u);
    bool done = false;
    bool answer = false;
    // Started detached, since the test itself must release the slow task on which the answer
    // depends.
    startDetached(awaitFullSync(*engine, done, answer));
    settle();
    EXPECT_FALSE(done);
    notes->tasks[0]->release();
    settle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(answer);
    // The first entry is the full sync that connect() caused; mid(1) leaves it out.
    EXPECT_EQ(log.ran.mid(1), (QStringList{"slow", "full"}));
}

TEST_F(SyncEngineTest, TasksOfEqualPriorityAndTimeRunInCreationOrderAndIdleIsToldOnce) {
    connect();
    published.clear();
    log.ran.clear();
    // These tasks are added straight to the queue and write to a log of their own, apart from
    // those made by the handlers.
    RunLog order;
    auto first = std::make_shared<RecordingTask>(order, QStringLiteral("1"), TaskPriority::normal);
    auto second = std::make_shared<RecordingTask>(order, QStringLiteral("2"), TaskPriority::normal);
    auto urgent = std::make_shared<RecordingTask>(order, QStringLiteral("F"), TaskPriority::full);
    // The hold keeps the first task running while the others are added. The urgent one does not
    // interrupt it but overtakes "2", which gives 1, F, 2.
    first->hold();
    engine->queue().add(first);
    engine->queue().add(second);
    engine->queue().add(urgent);
    first->release();
    settle();
    EXPECT_EQ(order.ran, (QStringList{"1", "F", "2"}));
    // Three tasks ran, but idle is published when the queue has emptied, not between them.
    EXPECT_EQ(published.filter(QStringLiteral("SyncStatus.idle")).size(), 1);
}

TEST(SyncEngineErrors, WithoutAFullSyncHandlerTheFullSyncFails) {
    FakePushSocketClient client;
    SyncEngine engine(client);
    EXPECT_THROW(iw::test::runTask(engine.startFullSync()), IwError);
    // The trailing underscore, needed because delete is a C++ keyword, does not appear in the
    // JSON.
    EXPECT_EQ(DataChangeEvent("e", true, SyncOperation::delete_).toJson()["operation"], "SyncOperation.delete");
}

}  // namespace
}  // namespace iw::sync_base::test
