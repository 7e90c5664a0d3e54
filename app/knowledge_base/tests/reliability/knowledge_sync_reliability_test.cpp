// The knowledge sync's reliability check on its fixed seeds (see knowledge_seed.h); more seeds
// run in the release build's knowledge_sync_reliability program.

#include "knowledge_reliability/knowledge_seed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace iw::test::knowledge_reliability {
namespace {

// 8123: an entry edited offline after the cloud gave it handwriting, its update meeting a 500;
// 8235: a move into the base the entry is already in crossing the entry's delete on the other device.
constexpr std::uint64_t fixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 8123, 8235};

class KnowledgeSyncReliability : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(KnowledgeSyncReliability, DevicesAndCloudAgreeWithoutLossThroughFaultsAndKills) {
    const KnowledgeSeedOutcome outcome = runKnowledgeSeed(GetParam(), QStringLiteral(IW_KNOWLEDGE_SYNC_RUNNER));
    EXPECT_TRUE(outcome.passed) << outcome.report.toStdString();
    // What each round's fault met, for whoever checks that the seeds still reach them.
    for (const QString& line : outcome.log)
        if (line.startsWith(QLatin1String("round")) || line.startsWith(QLatin1String("  A's")) || line.startsWith(QLatin1String("  B's")))
            std::printf("seed %llu %s\n", static_cast<unsigned long long>(GetParam()), line.toUtf8().constData());
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, KnowledgeSyncReliability, ::testing::ValuesIn(fixedSeeds),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) { return "seed_" + std::to_string(info.param); });

}  // namespace
}  // namespace iw::test::knowledge_reliability
