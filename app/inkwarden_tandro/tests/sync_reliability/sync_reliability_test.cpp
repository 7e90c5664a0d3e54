// The reliability check of the whole file sync engine on eight fixed seeds (see
// reliability_seed.h); more seeds run in the release build's sync_reliability program.

#include "sync_reliability/reliability_seed.h"

#include <gtest/gtest.h>

#include <string>

namespace iw::test::reliability {
namespace {

constexpr std::uint64_t fixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

class SyncReliability : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SyncReliability, ConvergesWithoutLossThroughRestartsAndFaults) {
    const SeedOutcome outcome = runSeed(GetParam(), QStringLiteral(IW_SYNC_ENGINE_RUNNER));
    EXPECT_TRUE(outcome.passed) << outcome.report.toStdString() << "\nreplay: sync_reliability --seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, SyncReliability, ::testing::ValuesIn(fixedSeeds),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) { return "seed_" + std::to_string(info.param); });

}  // namespace
}  // namespace iw::test::reliability
