#pragma once
// One seed of the knowledge sync's reliability check. Two devices of one user (a token each),
// each a data folder whose sync runs in knowledge_sync_runner children; the fake cloud and a
// scripted push peer on this process. Per seed: device A makes the first state (3-6 bases, 20-60
// entries) and syncs, the cloud side draws handwriting files on some of its entries, B syncs it
// down; then three rounds, in each 1-8 changes drawn for A, for B and for the cloud side from the
// same state (adds, content and comment edits, moves, deletes, base creates, renames and deletes
// with their entries), both devices' runs at once. The devices make theirs offline at the start
// of their run; the cloud's are made once both push connections are up (or then while a kill
// fault's request is held) and pushed to every connection as "digest" notices. Each round one fault
// meets one device's requests at a numbered request: a 500, a cut answer, or SIGKILL while the
// request is held before or after the model applied it (a fresh child follows); beside a kill or
// a cut sometimes a 500 on the other device; sometimes the push connection drops after the
// notices or while the request is held. Then fault-free runs until both succeed, the checks, and
// one more run on each that must change nothing.
// Checks: both devices and the cloud hold the same live entries (identifier, content, comment,
// base, handwriting name and digest) and bases; each handwriting file a device's row names is
// there after getCacheFile with the row's digest; no identifier twice live on a device or in the
// cloud; every live entry's base live everywhere; by what each change had seen when it was made
// (the ledger): an entry is gone when a delete had seen every write of it, else live in the
// version of one of its latest writes (an edit outlives a concurrent delete); entries of a
// deleted base, and those two of whose changes crossed on their way, are left to the agreement.
// The same seed draws the same plan and change log.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace iw::test::knowledge_reliability {

struct KnowledgeSeedOutcome {
    bool passed = false;
    QString report;   // on a failure: the seed, its change log and its failures
    QStringList log;  // the change log with each round's fault and what it met
};

// Never throws: whatever stops the seed (a runner that does not end in its bound) is a failure.
KnowledgeSeedOutcome runKnowledgeSeed(std::uint64_t seed, const QString& runner);

}  // namespace iw::test::knowledge_reliability
