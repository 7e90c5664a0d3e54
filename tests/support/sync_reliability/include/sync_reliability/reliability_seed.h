#pragma once
// One seed of the reliability check of the whole file sync engine. The engine runs in
// sync_engine_runner children over a soak world (its data folder, the fake cloud and a scripted
// push peer, all on this process). Per seed: the soak's first tree synced once, then three rounds;
// in each, once the child's push connection is up, the soak generator's changes on both sides at
// once (the local ones seen by the child's watcher), the cloud's announced to the child as one
// "ServerMessage" batch; the round's request fault (a 500, a cut answer, or a held request whose
// child is killed, a fresh one then starting), an in-process restart of the engine at a seeded
// point for the rounds without a kill, and perhaps a dropped push connection. Fault-free runs
// follow until one succeeds, then the soak's checks and one more run that must change nothing.
// The same seed replays the same plan and, over the same trees, the same change log.

#include <QString>

#include <cstdint>

namespace iw::test::reliability {

struct SeedOutcome {
    bool passed = false;
    QString report;  // on a failure: the seed, its change log and its failures
};

SeedOutcome runSeed(std::uint64_t seed, const QString& engineRunner);

}  // namespace iw::test::reliability
