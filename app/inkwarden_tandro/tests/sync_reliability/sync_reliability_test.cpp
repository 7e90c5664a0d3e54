// The reliability check of the whole file sync engine on its fixed seeds (see
// reliability_seed.h); more seeds run in the release build's sync_reliability program.

#include "fixed_seeds.h"

#include "sync_reliability/reliability_seed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace iw::test::reliability {
namespace {

class SyncReliability : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SyncReliability, ConvergesWithoutLossThroughRestartsAndFaults) {
    const SeedOutcome outcome = runSeed(GetParam(), QStringLiteral(IW_SYNC_ENGINE_RUNNER));
    EXPECT_TRUE(outcome.passed) << outcome.report.toStdString() << "\nreplay: sync_reliability --seed " << GetParam();
    // What each round's disturbances met, for whoever checks that the seeds still reach them.
    for (const QString& line : outcome.log)
        if (line.startsWith(QLatin1String("round")) || line.startsWith(QLatin1String("  the ")) || line.startsWith(QLatin1String("  pushed")))
            std::printf("seed %llu %s\n", static_cast<unsigned long long>(GetParam()), line.toUtf8().constData());
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, SyncReliability, ::testing::ValuesIn(fixedSeeds),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) { return "seed_" + std::to_string(info.param); });

}  // namespace
}  // namespace iw::test::reliability
