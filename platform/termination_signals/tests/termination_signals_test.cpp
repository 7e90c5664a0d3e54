#include "termination_signals/termination_signals.h"

#include "test_support/wait_until.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace iw::platform {
namespace {

using namespace std::chrono_literals;

// Both signals reach the handler on the loop's thread, one call each, however they arrive: from
// this thread or from another one while the loop waits.
TEST(TerminationSignals, EachSignalReachesTheHandlerOnTheLoopsThread) {
    std::vector<int> received;
    std::vector<bool> onLoopThread;
    installTerminationSignals([&](int number) {
        received.push_back(number);
        onLoopThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    });
    ::raise(SIGTERM);
    std::thread([] { ::kill(::getpid(), SIGINT); }).join();
    EXPECT_TRUE(test::waitUntil([&] { return received.size() == 2; }));

    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
    EXPECT_EQ(onLoopThread, (std::vector<bool>{true, true}));
    installTerminationSignals({});
}

}  // namespace
}  // namespace iw::platform
