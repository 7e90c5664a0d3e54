// The spring back of pull-to-refresh lists.

#include "lib_base/ui/refresh_spring.h"

#include <gtest/gtest.h>

namespace iw::ui {
namespace {

TEST(RefreshSpringTest, TheListSettlesQuicklyWithoutVisibleOvershoot) {
    const double pull = 100;
    EXPECT_DOUBLE_EQ(springOffset(pullToRefreshSpring, pull, 0), pull);
    EXPECT_GT(springOffset(pullToRefreshSpring, pull, 0.05), 50) << "it does not jump back";
    EXPECT_LT(std::abs(springOffset(pullToRefreshSpring, pull, 0.33)), 1.0);
    double lowest = pull;
    for (double t = 0; t < 2; t += 0.001) lowest = std::min(lowest, springOffset(pullToRefreshSpring, pull, t));
    EXPECT_LT(lowest, 0) << "just below critical damping: a slight overshoot";
    EXPECT_GT(lowest, -0.1);
}

// Critically and over-damped springs (for lists with other springs) also start at the pull and
// come to rest without crossing it.
TEST(RefreshSpringTest, OtherDampingsStartAtThePullAndComeToRestWithoutCrossing) {
    for (const SpringDescription spring : {SpringDescription{1, 100, 20}, SpringDescription{1, 100, 60}}) {
        EXPECT_DOUBLE_EQ(springOffset(spring, 10, 0), 10);
        for (double t = 0.01; t < 6; t += 0.01) EXPECT_GE(springOffset(spring, 10, t), 0) << spring.damping << " at " << t;
        EXPECT_LT(springOffset(spring, 10, 6), 0.01) << spring.damping;
    }
}

}  // namespace
}  // namespace iw::ui
