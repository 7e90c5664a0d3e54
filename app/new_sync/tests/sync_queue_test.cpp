// The sync queue over fake tasks whose run ends when the test says: order of priorities, counts,
// failures and restarts, generations across a restart or reset while a task runs, cancellation,
// the "concurrent" priority that runs beside them, and the lines a task leaves in the log.

#include "new_sync/msg/message_mediator.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <map>

namespace iw::file_sync::test {
namespace {

using S = SyncRunnableStatus;

// What the fake tasks saw.
struct Journal {
    // Names in the order in which run() was entered, which is how the scenarios check priorities.
    QStringList started;
    QStringList cancelled;
    // Keyed by task name, so two tasks of one name in a scenario would mix their reports.
    std::map<QString, std::vector<S>> statuses;
    int running = 0;
    // The highest number of runs open at once: 1 shows that tasks took turns, 3 that they
    // overlapped.
    int maxRunning = 0;
};

// The end of a fake task's run, given by the test; fail makes the run throw.
struct Gate {
    // Set while a run is suspended at the gate and empty otherwise.
    std::coroutine_handle<> waiting;
    // Stays true once released, so a task released before it starts runs through without stopping.
    bool open = false;
    bool fail = false;

    void release(bool failing = false) {
        // Both flags must be set before the resume, because the coroutine goes on inside that call
        // and reads fail at once.
        fail = failing;
        open = true;
        // The handle is emptied before it is resumed. A second release then finds nothing to
        // resume, whereas resuming a finished coroutine would be undefined behaviour; the scenario
        // loop relies on this when it releases each task again at the end.
        if (auto handle = std::exchange(waiting, {})) handle.resume();
    }
};

struct GateAwaiter {
    std::shared_ptr<Gate> gate;
    // With an open gate the coroutine does not suspend, so no handle is left behind that nobody
    // would resume.
    bool await_ready() const { return gate->open; }
    void await_suspend(std::coroutine_handle<> handle) { gate->waiting = handle; }
    void await_resume() const {}
};

// A queue task that does no work: its run records the start, waits at its gate and ends well or
// with an error as the test chooses. The status callback writes what is reported for it into the
// journal.
class FakeTask final : public SyncRunnable {
public:
    // The base class receives the callback before name_ is initialised. That holds as long as the
    // callback runs only after construction. The journal is kept by reference and has to outlive
    // the task.
    FakeTask(const QString& name, Journal& journal, std::function<void(S)> onStatus = {})
        : SyncRunnable(nullptr, nullptr, nullptr,
                       [this, &journal, onStatus](S status, std::exception_ptr) {
                           // Recorded before the hook runs, so a hook that looks at the journal
                           // already finds this status.
                           journal.statuses[name_].push_back(status);
                           if (onStatus) onStatus(status);
                       }),
          name_(name),
          journal_(journal) {}

    QCoro::Task<> run() override {
        journal_.started << name_;
        // The count is raised inside the comparison so that the task counts itself.
        journal_.maxRunning = std::max(journal_.maxRunning, ++journal_.running);
        // The copy lives in the coroutine's frame and keeps the gate alive for the read of fail
        // after the resume.
        const std::shared_ptr<Gate> gate = gate_;
        GateAwaiter awaiter{gate};  // named: GCC 12 mishandles a temporary awaiter's lifetime
        co_await awaiter;
        // Lowered before the throw, so a failed run no longer counts as running.
        --journal_.running;
        if (gate->fail) throw SyncException(ErrorCode::NETWORK);
    }
    // Leaves the gate alone: a task cancelled while running stays suspended until the test
    // releases it. This is what lets the scenarios produce an end that comes after the
    // cancellation.
    void cancel() override {
        journal_.cancelled << name_;
        setStatus(S::auto_canceled);
        report(S::auto_canceled);
    }
    QString typeName() const override { return QStringLiteral("FakeTask"); }

    void release(bool failing = false) { gate_->release(failing); }

private:
    QString name_;
    Journal& journal_;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Handling one event may post the next, such as an ended task leading to the start of another, so
// a single pass could stop halfway. Five rounds are a fixed number, and a longer chain would need
// more.
void flush() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

using Mediator = MessageMediator<SyncRunnable>;

// The journal and tasks are new for each scenario, but the queue is the one shared instance, so
// its state has to be cleared around each use.
struct World {
    Mediator& queue = Mediator::instance();
    // Declared before tasks so that it is destroyed after them, since they refer to it.
    Journal journal;
    // Holds the tasks even when the queue has let go of them, so a test can still end a cancelled
    // one.
    std::map<QString, std::shared_ptr<FakeTask>> tasks;

    std::shared_ptr<FakeTask> task(const QString& name, std::function<void(S)> onStatus = {}) {
        auto made = std::make_shared<FakeTask>(name, journal, std::move(onStatus));
        tasks[name] = made;
        return made;
    }
    void normal(const QString& name) { queue.addNormalSyncTask(task(name)); }
    void high(const QString& name) { queue.addHighPrioritySyncTask(task(name)); }
    // The mediator offers no adder for the "concurrent" priority; its message goes on the stream.
    void concurrent(const QString& name) { EventManager::instance().addEvent({QStringLiteral("concurrent"), task(name)}); }
    // Includes the flush, so the follow-up work, such as counts and the next start, is done on
    // return. An unknown name throws from at().
    void release(const QString& name, bool failing = false) {
        tasks.at(name)->release(failing);
        flush();
    }
    // A task that has reported nothing gives an empty list, not an error.
    std::vector<S> statuses(const QString& name) { return journal.statuses[name]; }
};

const std::vector<S> ranWell{S::auto_running, S::auto_success};

struct Scenario {
    const char* name;
    std::function<void(World&)> script;
};

TEST(SyncQueueTest, Scenarios) {
    const Scenario scenarios[] = {
        {"high before waiting normal, normal after running normal",
         [](World& w) {
             w.normal("n1");
             // n1 has to be running before the others arrive; otherwise h1 would be free to start
             // first.
             flush();
             w.normal("n2");
             w.high("h1");
             flush();
             EXPECT_EQ(w.journal.started, QStringList({"n1"}));
             w.release("n1");
             EXPECT_EQ(w.journal.started, QStringList({"n1", "h1"}));
             // h2 arrives while h1 runs and still passes n2, which has waited longer.
             w.high("h2");
             flush();
             w.release("h1");
             w.release("h2");
             w.release("n2");
             EXPECT_EQ(w.journal.started, QStringList({"n1", "h1", "h2", "n2"}));
             EXPECT_EQ(w.statuses("n2"), ranWell);
         }},
        {"three normal in arrival order, counts while they run",
         [](World& w) {
             for (const char* name : {"a", "b", "c"}) w.normal(QString::fromLatin1(name));
             flush();
             EXPECT_EQ(w.queue.total(), 3);
             // The running task still counts as pending: a runs, b and c wait, which makes 3. When
             // a ends, pending falls to 2 and completed rises to 1.
             EXPECT_EQ(w.queue.pending(), 3u);
             w.release("a");
             EXPECT_EQ(w.queue.completed(), 1);
             EXPECT_EQ(w.queue.pending(), 2u);
             w.release("b");
             w.release("c");
             EXPECT_EQ(w.journal.started, QStringList({"a", "b", "c"}));
             EXPECT_EQ(w.queue.pending(), 0u);
             EXPECT_EQ(w.queue.completed(), w.queue.total());
         }},
        {"a failure is reported, then the restart cancels the queued and clears the counts",
         [](World& w) {
             w.normal("f");
             w.normal("x");
             w.high("y");
             flush();
             w.release("f", true);
             // the failed task is still at the head of its queue, so the restart cancels it too
             EXPECT_EQ(w.statuses("f"), std::vector<S>({S::auto_running, S::auto_failed, S::auto_canceled}));
             // The normal queue is cancelled before the high one, so y comes last although its
             // priority is higher.
             EXPECT_EQ(w.journal.cancelled, QStringList({"f", "x", "y"}));
             EXPECT_EQ(w.queue.total(), 0);
             EXPECT_EQ(w.queue.pending(), 0u);
             EXPECT_EQ(w.journal.started, QStringList({"f"}));
             // The restart must leave the queue usable, so a new task has to run to its end.
             w.normal("z");
             flush();
             w.release("z");
             EXPECT_EQ(w.statuses("z"), ranWell);
         }},
        {"restart while a task runs: the late end touches nothing of the new queue",
         [](World& w) {
             w.normal("a");
             flush();
             w.queue.restartSync();
             w.normal("b");
             w.normal("c");
             flush();
             // The restart does not free the place of the running task: b waits until a has really
             // ended, even though a is already cancelled.
             EXPECT_EQ(w.journal.started, QStringList({"a"}));
             w.release("a");
             EXPECT_EQ(w.statuses("a"), std::vector<S>({S::auto_running, S::auto_canceled}));
             EXPECT_EQ(w.journal.started, QStringList({"a", "b"}));
             // The end of a belongs to the queue before the restart, so it raises no count in the
             // new one. It does let b start.
             EXPECT_EQ(w.queue.completed(), 0);
             w.release("b");
             w.release("c");
             EXPECT_EQ(w.journal.started, QStringList({"a", "b", "c"}));
             EXPECT_EQ(w.journal.maxRunning, 1);
             EXPECT_EQ(w.queue.total(), 2);
             EXPECT_EQ(w.queue.completed(), 2);
         }},
        {"reset while a task runs: its end counts nothing and total does not throw",
         [](World& w) {
             w.normal("a");
             flush();
             w.queue.resetState();
             w.release("a");
             // Unlike a restart, the reset sends no cancellation, so the task still reports its
             // success; only the counts forget it.
             EXPECT_EQ(w.statuses("a"), ranWell);
             EXPECT_EQ(w.queue.completed(), 0);
             EXPECT_EQ(w.queue.total(), 0);
         }},
        {"reset in the success report and a task queued at once: it runs",
         [](World& w) {
             w.queue.addNormalSyncTask(w.task("a", [&w](S status) {
                 // The hook is also called for auto_running, and a reset at that point would be
                 // another scenario.
                 if (status != S::auto_success) return;
                 w.queue.resetState();
                 w.normal("d");
             }));
             flush();
             w.release("a");
             EXPECT_EQ(w.journal.started, QStringList({"a", "d"}));
             w.release("d");
             EXPECT_EQ(w.statuses("d"), ranWell);
             // Only d is counted, since the reset wiped out a. A count of 2 would mean that the
             // end of a was booked after the reset.
             EXPECT_EQ(w.queue.total(), 1);
             EXPECT_EQ(w.queue.completed(), 1);
         }},
        {"an unknown priority counts nothing",
         [](World& w) {
             EventManager::instance().addEvent({QStringLiteral("low"), w.task("l")});
             flush();
             EXPECT_TRUE(w.journal.started.isEmpty());
             EXPECT_EQ(w.queue.total(), 0);
             EXPECT_EQ(w.queue.pending(), 0u);
         }},
        {"after cancelSync messages are dropped until restartSync",
         [](World& w) {
             w.queue.cancelSync();
             w.normal("dropped");
             // The message must arrive while the queue is cancelled; without this flush it would
             // arrive after the restart and be run.
             flush();
             EXPECT_TRUE(w.journal.started.isEmpty());
             EXPECT_EQ(w.queue.total(), 0);
             w.queue.restartSync();
             w.normal("kept");
             flush();
             w.release("kept");
             EXPECT_EQ(w.journal.started, QStringList({"kept"}));
         }},
        {"concurrent tasks run beside the running task, each reported and counted at its own end",
         [](World& w) {
             w.normal("n");
             flush();
             w.concurrent("c1");
             w.concurrent("c2");
             flush();
             // n is still held at its gate, so c1 and c2 cannot have waited for it. They do count
             // in the total.
             EXPECT_EQ(w.journal.started, QStringList({"n", "c1", "c2"}));
             EXPECT_EQ(w.journal.maxRunning, 3);
             EXPECT_EQ(w.queue.total(), 3);
             // Ended in another order than started: c2 reports and counts while c1 still shows
             // just its start.
             w.release("c2");
             EXPECT_EQ(w.statuses("c2"), ranWell);
             EXPECT_EQ(w.statuses("c1"), std::vector<S>({S::auto_running}));
             EXPECT_EQ(w.queue.completed(), 1);
             w.release("c1");
             w.release("n");
             EXPECT_EQ(w.statuses("c1"), ranWell);
             EXPECT_EQ(w.statuses("n"), ranWell);
             EXPECT_EQ(w.queue.completed(), 3);
         }},
        {"a failing concurrent task is reported failed and restarts the queue",
         [](World& w) {
             w.concurrent("c");
             w.normal("waiting");
             flush();
             w.release("c", true);
             // No cancellation follows the failure here, unlike for a normal task, which is still
             // at the head of its queue when the restart cancels what it holds.
             EXPECT_EQ(w.statuses("c"), std::vector<S>({S::auto_running, S::auto_failed}));
             EXPECT_EQ(w.journal.cancelled, QStringList({"waiting"}));
             EXPECT_EQ(w.queue.total(), 0);
             // This task was cancelled while suspended. Its old run has to end before the next
             // normal task gets its turn.
             w.release("waiting");
             w.normal("after");
             flush();
             w.release("after");
             EXPECT_EQ(w.statuses("after"), ranWell);
             EXPECT_EQ(w.queue.completed(), 1);
         }},
        {"a cancelled task is reported canceled and nothing more; its error causes no restart",
         [](World& w) {
             w.normal("a");
             w.normal("b");
             flush();
             // Cancelled directly on the task, not through the queue, so the queue learns of it
             // when the run ends.
             w.tasks.at("a")->cancel();
             w.release("a", true);
             EXPECT_EQ(w.statuses("a"), std::vector<S>({S::auto_running, S::auto_canceled}));
             // The cancelled task still counts as completed. A restart would have cleared this
             // count and cancelled b, so both checks show that the error was swallowed.
             EXPECT_EQ(w.queue.completed(), 1);
             EXPECT_EQ(w.journal.started, QStringList({"a", "b"}));
             w.release("b");
             EXPECT_EQ(w.statuses("b"), ranWell);
             EXPECT_EQ(w.queue.total(), 2);
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        World world;
        // Clears what an earlier test may have left in the shared queue, so counts start from
        // zero.
        world.queue.restartSync();
        scenario.script(world);
        // Opens the gates that a script left closed. A run still suspended would otherwise go on
        // waiting after the journal it writes to is gone.
        for (auto& [name, task] : world.tasks) task->release();
        flush();
        // Lets the queue drop what it still holds before this world's journal is destroyed.
        world.queue.restartSync();
    }
}

// A task's nine lines, in order and with their texts; the lines of one moment (the add, the
// arrival, the end) show the time of that moment.
TEST(SyncQueueTest, ATaskLeavesItsLinesInOrderStampedByMoment) {
    iw::test::FakeClock clock;
    clock.install();
    World world;
    // Done before the log tail is created, so the lines of the restart are not collected.
    world.queue.restartSync();
    const iw::test::LogTail log;
    const auto later = [&clock] { clock.setNow(clock.now() + std::chrono::milliseconds(1)); };  // runs no event
    // Adding writes its lines at once, the flush writes those of the arrival and the release those
    // of the end. A millisecond passes between these steps, so each group gets a stamp of its own.
    world.normal("a");
    later();
    flush();
    later();
    world.release("a");

    QStringList stamps;
    QStringList texts;
    for (const QString& line : log.lines()) {
        // Takes everything after the first separator. Later ones belong to the text, as in
        // "message - FakeTask".
        const QString text = line.section(QStringLiteral(" - "), 1);
        if (!text.startsWith(QLatin1String("MessageMediator: Producing")) && !text.startsWith(QLatin1String("Producer:")) &&
            !text.startsWith(QLatin1String("EventManager: Added")) && !text.startsWith(QLatin1String("Consumer _handle")))
            continue;
        // The stamp is the first two fields separated by spaces.
        stamps << line.section(QLatin1Char(' '), 0, 1);
        texts << text;
    }
    const QString event = QStringLiteral("{priority: normal, message: FakeTask}");
    // The counts are all zero in the first line because it is written before the task arrives; the
    // arrival raises the total to 1.
    EXPECT_EQ(texts, (QStringList{"MessageMediator: Producing normal message pending/completed/total 0 0 0",
                                  "Producer: Producing message FakeTask", "EventManager: Added event " + event,
                                  "Consumer _handleIncomingMessage() message - " + event,
                                  "Consumer _handleIncomingMessage() _normalTotal - 1 before  _processNext",
                                  "Consumer _handleMessage() message - FakeTask", "Consumer _handleMessage() _normalCompleted 1",
                                  "Consumer _handleMessage() _highPriorityCompleted - 0  _normalCompleted - 1 ",
                                  "Consumer _handleIncomingMessage() _normalTotal - 1 after _processNext"}));
    // Must stop the test on failure, because the next line reads fixed positions up to 6.
    ASSERT_EQ(stamps.size(), 9);
    const QStringList moments = {stamps[0], stamps[3], stamps[6]};
    EXPECT_EQ(stamps, (QStringList{moments[0], moments[0], moments[0], moments[1], moments[1], moments[1], moments[2],
                                   moments[2], moments[2]}));
    EXPECT_TRUE(moments[0] < moments[1] && moments[1] < moments[2]) << moments.join(u' ').toStdString();
    world.queue.restartSync();
}

}  // namespace
}  // namespace iw::file_sync::test
