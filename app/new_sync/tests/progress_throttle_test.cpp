// A transfer's progress reports thinned to one per 200 ms of the clock, the final one kept.

#include "new_sync/task/progress_throttle.h"

#include "test_support/fake_clock.h"

#include <gtest/gtest.h>

namespace iw::file_sync::test {
namespace {

TEST(ProgressThrottleTest, AThousandStepsOverTwoSecondsGiveAtMostElevenReports) {
    iw::test::FakeClock clock;
    clock.install();
    ProgressThrottle throttle;
    const qint64 total = 1000;
    std::vector<qint64> passed;
    for (qint64 received = 1; received <= total; ++received) {
        clock.advance(std::chrono::milliseconds(2));
        if (throttle.pass(received, total)) passed.push_back(received);
    }
    EXPECT_LE(passed.size(), 11u);
    EXPECT_GE(passed.size(), 10u);
    EXPECT_EQ(passed.back(), total);
    setClock(nullptr);
}

}  // namespace
}  // namespace iw::file_sync::test
