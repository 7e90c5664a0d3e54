// The plans of the reliability check's fixed seeds, drawn without running them: together they
// reach every disturbance, and each round's draws fit together as the seed's run needs them. And
// a seed that cannot run fails with its report instead of ending the check.

#include "fixed_seeds.h"

#include "sync_reliability/reliability_seed.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

namespace iw::test::reliability {
namespace {

using soak::FaultKind;

TEST(SyncReliabilityPlan, TheFixedSeedsDrawEveryDisturbance) {
    const QStringList every{"in-process restart", "SIGKILL", "500", "cut", "push connection drop", "pushes while a request is held",
                            "a 500 or cut with a kill"};
    QSet<QString> drawn;
    for (std::uint64_t seed : fixedSeeds) {
        const ReliabilityPlan plan = reliabilityPlanOf(seed);
        ASSERT_EQ(plan.rounds.size(), plan.soak.rounds.size()) << "seed " << seed;
        for (std::size_t i = 0; i < plan.rounds.size(); ++i) {
            const soak::RoundPlan& round = plan.soak.rounds[i];
            const Disturbance& disturbance = plan.rounds[i];
            const bool kill = soak::isKill(round.fault.kind);
            const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(i + 1);
            // A killed child is neither restarted in process nor holds a request for the pushes;
            // the second fault is a request's, beside a kill only; the held changes are the round's.
            EXPECT_FALSE(kill && (disturbance.restartAfterMs || disturbance.heldCloudChanges)) << where;
            EXPECT_TRUE(kill || !disturbance.withKill) << where;
            if (disturbance.withKill) {
                EXPECT_TRUE(disturbance.withKill->kind == FaultKind::status500 || disturbance.withKill->kind == FaultKind::cut) << where;
            }
            EXPECT_LE(disturbance.heldCloudChanges, round.cloudChanges) << where;

            if (disturbance.restartAfterMs) drawn << "in-process restart";
            if (kill) drawn << "SIGKILL";
            for (const soak::RunFault* fault : {&round.fault, disturbance.withKill ? &*disturbance.withKill : nullptr}) {
                if (fault && fault->kind == FaultKind::status500) drawn << "500";
                if (fault && fault->kind == FaultKind::cut) drawn << "cut";
            }
            if (disturbance.dropAfterBatchMs >= 0) drawn << "push connection drop";
            if (disturbance.heldCloudChanges) drawn << "pushes while a request is held";
            if (disturbance.withKill) drawn << "a 500 or cut with a kill";
        }
    }
    for (const QString& disturbance : every) EXPECT_TRUE(drawn.contains(disturbance)) << disturbance.toStdString();
}

// Whatever stops a seed fails that seed alone, with its report, so the tool goes on with the next:
// here a runner that cannot start.
TEST(SyncReliabilitySeed, ASeedTheWorldGivesUpOnFailsWithItsReport) {
    const SeedOutcome outcome = runSeed(7, QStringLiteral("/nonexistent/sync_engine_runner"));
    EXPECT_FALSE(outcome.passed);
    EXPECT_TRUE(outcome.report.startsWith(QLatin1String("seed 7\n"))) << outcome.report.toStdString();
    EXPECT_TRUE(outcome.report.contains(QLatin1String("the runner did not start"))) << outcome.report.toStdString();
}

}  // namespace
}  // namespace iw::test::reliability
