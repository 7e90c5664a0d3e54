// The to-do sync's reliability check on nine fixed seeds, each seed a test of its own.

#include "todo_reliability/todo_seed.h"

#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

class TodoReliability : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(TodoReliability, TwoDevicesAndTheCloudAgreeAfterFaultsAndEdits) {
    const TodoSeedOutcome outcome = runTodoSeed(GetParam());
    EXPECT_TRUE(outcome.passed) << outcome.report.toStdString() << "\nreplay: todo_sync_reliability --seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, TodoReliability, ::testing::Values(1, 2, 3, 5, 8, 13, 21, 34, 118));

}  // namespace
}  // namespace iw::calendar::test
