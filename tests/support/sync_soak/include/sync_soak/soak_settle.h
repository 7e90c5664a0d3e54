#pragma once
// The end of every soak round, for the soak and the reliability check alike: after a run that
// did not succeed, fault-free runs (at most three) until one does; then the round's checks
// (checkRound) and one more fault-free run that must change nothing (compareSettled).
// The fault-free runs are the world's run({}) as the caller left it (its step during runs, its
// environment).

#include "sync_soak/soak_generator.h"
#include "sync_soak/soak_world.h"

#include <QStringList>

namespace iw::test::soak {

// The failures, none when the round settled and every check held.
QStringList settleAndCheck(SoakWorld& world, const Ledger& ledger, RunOutcome last);

}  // namespace iw::test::soak
