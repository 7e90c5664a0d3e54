#pragma once
// The checks after a soak round, each failure one line (none when all hold):
// - the local tree equals the cloud tree (ignored names aside);
// - every version of the round that the generator did not mean to go is on both sides under one
//   of its names or a conflict name, or lies in a trash (local or the cloud's recycle bin); a lost
//   one is named a "drive-side lost update" when only the cloud got it and the cloud now holds
//   its file in a version this device wrote, else "by the engine";
// - no content appears that no side ever held;
// - every file record carries its cloud entry's id and MD5.
// And the check that one more run changes nothing: both trees, the cloud's entry ids, both
// trashes and the file records as it found them.

#include "sync_soak/soak_generator.h"
#include "sync_soak/soak_world.h"

#include <QStringList>

#include <vector>

namespace iw::test::soak {

QStringList checkRound(SoakWorld& world, const Ledger& ledger);

struct Settled {
    Tree local;
    Tree cloud;
    QMap<QString, QString> cloudIds;  // path -> entry id
    std::size_t trashed = 0;
    std::vector<RecordRow> records;
};
Settled settledOf(SoakWorld& world);
QStringList compareSettled(const Settled& before, const Settled& after);

}  // namespace iw::test::soak
