/*
 * Advances a fake clock through a table of steps and checks at which of them the throttle reports
 * itself due.
 */
#include "progress_throttle.h"
#include "test_support/fake_clock.h"

#include <gtest/gtest.h>

namespace iw::oss {
namespace {

TEST(ProgressThrottle, LetsAnEventThroughOnlyAfterMoreThan200ms) {
    test::FakeClock clock;
    clock.install();
    ProgressThrottle throttle;
    const struct {
        int advanceMs;
        // The wait restarts at each true: after 201 ms, 401 is exactly 200 later and refused, 402
        // passes.
        bool due;
    } steps[] = {{0, false}, {200, false}, {1, true}, {150, false}, {50, false}, {1, true}, {1000, true}, {0, false}};
    int at = 0;
    for (const auto& step : steps) {
        clock.advance(std::chrono::milliseconds(step.advanceMs));
        at += step.advanceMs;
        EXPECT_EQ(throttle.due(), step.due) << "at " << at << " ms";
    }
    setClock(nullptr);
}

}  // namespace
}  // namespace iw::oss
