#pragma once
// One seed of the reliability check of the whole file sync engine. The engine runs in
// sync_engine_runner children over a soak world (its data folder, the fake cloud and a scripted
// push peer, all on this process). Per seed: the soak's first tree synced once, then three rounds;
// in each, once the child's push connection is up, the soak generator's changes on both sides at
// once (the local ones seen by the child's watcher), the cloud's announced to the child as a
// "ServerMessage" batch. A round meets its soak plan's request fault (a 500, a cut answer, or a
// held request whose child is killed, a fresh one then starting) and the disturbances drawn for
// it (see Disturbance). Fault-free runs follow until one succeeds, then the soak's checks and one
// more run that must change nothing (settleAndCheck).
// The same seed replays the same plan and, over the same trees, the same change log.

#include "sync_soak/soak_generator.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace iw::test::reliability {

// What disturbs one round besides its soak plan's request fault.
struct Disturbance {
    // The engine restarted in process that long after init (0: none; only rounds without a kill).
    int restartAfterMs = 0;
    // The push connection dropped that long after the round's last batch (-1: kept).
    int dropAfterBatchMs = -1;
    // A 500 or a cut beside the round's kill: in the killed child when its request comes first,
    // else in the fresh child after the kill (at one of its first four requests).
    std::optional<soak::RunFault> withKill;
    // Pushes while a request is held (only rounds without a kill; 0: none): the round's last
    // heldCloudChanges cloud changes wait until the child's holdAt-th request, or its first one
    // that would change the cloud's tree, is held before the model; they are then made in the
    // model and pushed, and the request goes on holdMs later. The cloud the changes are drawn
    // from is then the one at the round's start with the round's own changes, whatever the
    // engine had reached, so the change log replays.
    int heldCloudChanges = 0;
    std::size_t holdAt = 1;
    int holdMs = 0;
};

struct ReliabilityPlan {
    soak::SeedPlan soak;
    std::vector<Disturbance> rounds;  // one per soak round
};

// The seed's plan, known before anything runs.
ReliabilityPlan reliabilityPlanOf(std::uint64_t seed);

struct SeedOutcome {
    bool passed = false;
    QString report;  // on a failure: the seed, its change log and its failures
    QStringList log;  // the change log, with each round's disturbances and what they met
};

// Never throws: whatever stops the seed (a runner that does not end in its bound, say) is one of
// its failures.
SeedOutcome runSeed(std::uint64_t seed, const QString& engineRunner);

}  // namespace iw::test::reliability
