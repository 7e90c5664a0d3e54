/*
 * Brings a world to rest after a round with runs that have no fault, checks it against the ledger,
 * then reports what one more run still changes.
 */
#include "sync_soak/soak_settle.h"

#include "sync_soak/soak_checks.h"

namespace iw::test::soak {
namespace {

constexpr int faultFreeRuns = 3;

}  // namespace

QStringList settleAndCheck(SoakWorld& world, const Ledger& ledger, RunOutcome last) {
    for (int run = 0; last.exitCode != 0 && run < faultFreeRuns; ++run) last = world.run({});
    if (last.exitCode != 0) return {QStringLiteral("no run succeeded; the last one wrote:\n") + QString::fromUtf8(last.output)};
    QStringList failures = checkRound(world, ledger);
    // Read before the extra run, so the comparison shows just what that run changed.
    const Settled before = settledOf(world);
    const RunOutcome again = world.run({});
    if (again.exitCode != 0) failures << QStringLiteral("the run after the round failed:\n") + QString::fromUtf8(again.output);
    failures << compareSettled(before, settledOf(world));
    return failures;
}

}  // namespace iw::test::soak
