/*
 * Drives a worker thread that takes note operations one after another and answers them through
 * tasks. Gates hold a handshake or an operation at a known point, and a fake clock brings on
 * time-outs without real waiting. The tests share one recovery rule: when the worker is lost, the
 * next run fails with "_subSendPort is null" but starts a new worker, and the run after that
 * succeeds. The last test covers IsolateSingle, which keeps its calls on one thread.
 */
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/common/thread/isolate_thread.h>
#include <plugin_note/common/thread/thread_errors.h>

#include "thread_gates.h"

#include <test_support/fake_clock.h>
#include <test_support/run_task.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace iw::note {
namespace {

using namespace test_threads;

using namespace std::chrono_literals;

// Returns the arguments joined by commas, so a wrong order or a lost argument shows in the text.
// The counter is atomic because the worker raises it while the test reads it, and shared so that
// it lives as long as any copy of the operation.
NoteOperation joinArgs(int arity, std::shared_ptr<std::atomic<int>> calls) {
    return {"join", arity, [calls](const QVariantList& args) {
                ++*calls;
                QStringList texts;
                for (const QVariant& arg : args) texts.append(arg.toString());
                return QVariant(texts.join(','));
            }};
}


class IsolateThreadTest : public ::testing::Test {
protected:
    void SetUp() override { clock.install(); }
    // Takes the clock out before the member it points to is destroyed with the fixture.
    void TearDown() override { setClock(nullptr); }

    test::FakeClock clock;
};

TEST_F(IsolateThreadTest, HandshakeThenCallsWithTheirArgumentsInOrder) {
    IsolateThread thread;
    test::runTask(thread.init());
    auto calls = std::make_shared<std::atomic<int>>(0);
    EXPECT_EQ(test::runTask(thread.run(joinArgs(0, calls), {})).toString(), "");
    QVariantList ten;
    for (int i = 1; i <= 10; ++i) ten.append(i);
    EXPECT_EQ(test::runTask(thread.run(joinArgs(10, calls), ten)).toString(), "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(*calls, 2);

    // Ten arguments are the most that get through. Here arity and list agree at eleven, yet the
    // answer is null and the count stays at 2. A list that doesn't match the arity is an error
    // instead, as the last check shows.
    QVariantList eleven = ten;
    eleven.append(11);
    EXPECT_TRUE(test::runTask(thread.run(joinArgs(11, calls), eleven)).isNull());
    EXPECT_EQ(*calls, 2);  // never called
    EXPECT_EQ(failureOf(thread.run(joinArgs(2, calls), {1})), "join takes 2 arguments, given 1");
}

TEST_F(IsolateThreadTest, AThrowingOperationBecomesARemoteErrorWithItsStack) {
    IsolateThread thread;
    test::runTask(thread.init());
    const NoteOperation throwing{"throwing", 0, [](const QVariantList&) -> QVariant {
                                     throw IwError(QStringLiteral("page 3 is unreadable"));
                                 }};
    // Caught by hand, since the stack text is checked as well as the message.
    try {
        test::runTask(thread.run(throwing, {}));
        ADD_FAILURE() << "no error";
    } catch (const RemoteError& error) {
        EXPECT_STREQ(error.what(), "page 3 is unreadable");
        EXPECT_FALSE(error.stackText().isEmpty());
    }
}

TEST_F(IsolateThreadTest, ARunDuringAHeldHandshakeRestartsAndFailsOnce) {
    auto gate = std::make_shared<Gate>();
    // Counts handshakes so that only the first is held: it gets 1 and waits at the gate, while the
    // restarted worker gets 2 and passes.
    auto starts = std::make_shared<std::atomic<int>>(0);
    IsolateThread thread(QStringLiteral("worker"), {.beforeHandshake = [gate, starts] {
                              if (++*starts > 1) return;
                              gate->entered = true;
                              gate->opened.wait();
                          },
                          .endsBeforeHandshake = {},
                          .beforeCall = {}});
    auto firstStart = thread.init();  // as the data source starts it: not awaited
    // Without this wait the run below could come before the first worker has reached its
    // handshake.
    ASSERT_TRUE(waitFor(gate->entered));
    EXPECT_EQ(failureOf(thread.run(threadIdOp(), {})), "_subSendPort is null");
    // Served by the second worker while the first is still held at the gate.
    EXPECT_FALSE(test::runTask(thread.run(threadIdOp(), {})).isNull());
    gate->open();
    test::runTask(std::move(firstStart));  // the superseded start completes quietly
    EXPECT_FALSE(test::runTask(thread.run(threadIdOp(), {})).isNull());
}

TEST_F(IsolateThreadTest, AWorkerEndingBeforeItsHandshakeFailsTheStart) {
    // The worker leaves without handing over its port, so init has to fail rather than wait for
    // it.
    IsolateThread thread(QStringLiteral("worker"), {.beforeHandshake = {}, .endsBeforeHandshake = [] { return true; }, .beforeCall = {}});
    EXPECT_EQ(failureOf(thread.init()), "Isolate did not send SendPort");
}

TEST_F(IsolateThreadTest, ATimeOutStopsTheWorkerAndTheNextButOneRunsOnANewThread) {
    IsolateThread thread;
    test::runTask(thread.init());
    const qulonglong firstThread = test::runTask(thread.run(threadIdOp(), {})).toULongLong();
    auto gate = std::make_shared<Gate>();
    auto blocked = thread.run(blockingOn(gate, 1), {});
    // The operation must be under way before the clock moves, so that the time-out hits a busy
    // worker.
    ASSERT_TRUE(waitFor(gate->entered));
    clock.advance(IsolateThread::replyTimeout);
    EXPECT_EQ(failureOf(std::move(blocked)), "timeout");
    EXPECT_EQ(failureOf(thread.run(threadIdOp(), {})), "_subSendPort is null");
    // The old worker is still blocked here, so the system can't give its thread id to the new one.
    // Opening the gate earlier would make this comparison unreliable.
    EXPECT_NE(test::runTask(thread.run(threadIdOp(), {})).toULongLong(), firstThread);
    gate->open();  // the late reply reaches a closed port and completes nothing
}

// With T as the reply time-out, the first call starts at 0 and is due at T; the second starts at
// 10 s and is due at T + 10 s. The worker is replaced at T, so the second time-out falls in the
// new worker's life and must not stop it.
TEST_F(IsolateThreadTest, ALateTimeOutOfAnAbandonedCallSparesTheNewWorker) {
    IsolateThread thread;
    test::runTask(thread.init());
    auto gate = std::make_shared<Gate>();
    auto first = thread.run(blockingOn(gate, 1), {});
    ASSERT_TRUE(waitFor(gate->entered));
    clock.advance(10s);
    auto second = thread.run(blockingOn(gate, 2), {});  // waits behind the first
    // The clock now stands at T: the first call is due, the second has 10 s left.
    clock.advance(IsolateThread::replyTimeout - 10s);
    EXPECT_EQ(failureOf(std::move(first)), "timeout");
    EXPECT_EQ(failureOf(thread.run(threadIdOp(), {})), "_subSendPort is null");
    clock.advance(10s);  // the second call's time-out
    EXPECT_EQ(failureOf(std::move(second)), "Isolate did not respond");  // cut with its worker
    // An answer here shows that the new worker outlived the old call's time-out.
    EXPECT_FALSE(test::runTask(thread.run(threadIdOp(), {})).isNull());
    gate->open();
}

TEST_F(IsolateThreadTest, PauseAbandonsOnlyTheLatestCallAndTheWorkerServesOn) {
    IsolateThread thread;
    test::runTask(thread.init());
    auto gate = std::make_shared<Gate>();
    auto older = thread.run(blockingOn(gate, 7), {});
    ASSERT_TRUE(waitFor(gate->entered));
    // Queued behind the blocked call, so it has not run when pause drops it.
    auto latest = thread.run(threadIdOp(), {});
    thread.pause();
    EXPECT_EQ(failureOf(std::move(latest)), "Isolate did not respond");
    gate->open();
    // The older call still delivers its 7, so pause neither stopped the worker nor touched the
    // earlier reply.
    EXPECT_EQ(test::runTask(std::move(older)).toInt(), 7);
    EXPECT_FALSE(test::runTask(thread.run(threadIdOp(), {})).isNull());
}

TEST(IsolateInstanceTest, RunsEveryCallOnItsOneLibraryThread) {
    IsolateSingle single;
    const qulonglong first = test::runTask(single.invokeMethod(threadIdOp(), {})).toULongLong();
    const qulonglong second = test::runTask(single.invokeMethod(threadIdOp(), {})).toULongLong();
    EXPECT_EQ(first, second);
    // The test's own thread id is hashed to a number, to compare with the one the operation
    // returns.
    EXPECT_NE(first, std::hash<std::thread::id>()(std::this_thread::get_id()));
    const NoteOperation throwing{"throwing", 0, [](const QVariantList&) -> QVariant {
                                     throw IwError(QStringLiteral("no context"));
                                 }};
    // The message of an error thrown on the library thread reaches the caller unchanged.
    EXPECT_EQ(failureOf(single.invokeMethod(throwing, {})), "no context");
}

}  // namespace
}  // namespace iw::note
