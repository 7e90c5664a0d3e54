/*
 * Drives the fake clock by hand and checks what wakes up, and when. Each test makes a FakeClock;
 * the first two install it so that clock() reaches it, the third creates timers on it directly.
 * Nothing waits in real time: callbacks and sleeping coroutines run inside advance(), so the
 * results can be checked right after it returns.
 */
#include "core/clock.h"
#include "lib_base/guarded_context.h"
#include "test_support/fake_clock.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace std::chrono_literals;

namespace iw {
namespace {

// The journal is held by reference across the sleep and must outlive the coroutine; the name is a
// copy in its frame.
QCoro::Task<> sleepThenRecord(QStringList& journal, std::chrono::milliseconds duration, QString name) {
    co_await clock().sleep(duration);
    journal << name;
}

TEST(FakeClock, SleepResumesOnlyWhenTheClockReachesItsEnd) {
    test::FakeClock fake;
    fake.install();
    QStringList journal;
    startDetached(sleepThenRecord(journal, 500ms, QStringLiteral("woke")));

    fake.advance(499ms);
    EXPECT_TRUE(journal.isEmpty());
    fake.advance(1ms);
    EXPECT_EQ(journal, QStringList{QStringLiteral("woke")});
}

TEST(FakeClock, TimersFireInDueOrderAndAResumedCoroutineRunsBeforeTheNextTimer) {
    test::FakeClock fake;
    fake.install();
    QStringList journal;
    QObject context;
    clock().singleShot(300ms, &context, [&] { journal << QStringLiteral("timer 300"); });
    startDetached(sleepThenRecord(journal, 200ms, QStringLiteral("sleep 200")));
    clock().singleShot(100ms, &context, [&] { journal << QStringLiteral("timer 100"); });
    clock().singleShot(200ms, &context, [&] { journal << QStringLiteral("timer 200"); });

    fake.advance(1s);
    // The sleep and one timer are both due at 200 ms; the sleep was registered first and runs
    // first.
    EXPECT_EQ(journal, (QStringList{QStringLiteral("timer 100"), QStringLiteral("sleep 200"),
                                    QStringLiteral("timer 200"), QStringLiteral("timer 300")}));
    EXPECT_EQ(fake.now() - test::FakeClock().now(), 1s);
}

TEST(FakeClock, RestartingATimerMovesItsDueTimeAndRepeatingTimersRearm) {
    test::FakeClock fake;
    std::unique_ptr<Timer> once = fake.createTimer();
    std::unique_ptr<Timer> repeating = fake.createTimer();
    int onceFired = 0;
    int repeatFired = 0;
    QObject::connect(once.get(), &Timer::timeout, [&] { ++onceFired; });
    QObject::connect(repeating.get(), &Timer::timeout, [&] { ++repeatFired; });
    once->start(100ms);
    repeating->startRepeating(100ms);

    fake.advance(60ms);
    once->start(100ms);  // restart: now due at 160 ms
    fake.advance(90ms);
    EXPECT_EQ(onceFired, 0);
    fake.advance(10ms);
    EXPECT_EQ(onceFired, 1);
    EXPECT_FALSE(once->isActive());
    fake.advance(240ms);
    // Started at 0, due at 100, 200, 300 and 400 ms: 60 + 90 + 10 + 240 = 400.
    EXPECT_EQ(repeatFired, 4);
    EXPECT_TRUE(repeating->isActive());
}

}  // namespace
}  // namespace iw
