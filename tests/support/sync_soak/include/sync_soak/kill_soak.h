#pragma once
// The crash-safety run of the file sync: a tree of files on both sides (half to come down, half
// to go up, two of them big enough for a multipart upload) synced by runs of the whole engine
// (the world's runner is sync_engine_runner; its push connection goes to a peer of the run's own)
// that are killed with SIGKILL, each kill in its turn at one of five points:
// - a download (the k-th of the files still to come down held, the child killed);
// - a single upload (the k-th upload's finish held after the cloud made the entry);
// - a multipart upload (a part held while its bytes are read);
// - a user's folder rename and file moves, made once the engine's watcher runs, the run killed
//   at the first cloud move they cause;
// - the engine's local moves: a folder renamed and files moved by another device, the run killed
//   before the end of the full sync that made them.
// Then fault-free runs until one succeeds and the checks: both trees equal the tree the changes
// meant (nothing missing, extra or with other bytes), no conflict copy, nothing in the local
// trash or the cloud's recycle bin, and one more run that changes nothing.

#include "sync_soak/soak_world.h"

#include <QStringList>

namespace iw::test::soak {

struct KillSoakOutcome {
    QStringList failures;  // none when every check held
    QStringList log;       // the tree, each kill and what it met
    int killsMet = 0;      // the kills whose child was killed at its point
};

// files: the tree's small files (at least 40); kills: how many runs are killed (at least 1). The
// moves start from a settled tree (fault-free runs first).
KillSoakOutcome runKillSoak(SoakWorld& world, int files, int kills);

}  // namespace iw::test::soak
