#pragma once
// One seed of the to-do sync's reliability check. Two devices of one user draw edits (create,
// rename, complete, reopen, delete, move, reorder and date tasks; create, rename and delete
// lists) on one fake clock, interleaved with syncs that meet drawn faults (a 500, a cut answer,
// a stalled request whose run the next one cancels after 30 s); then fault-free runs until
// nothing changes. Checks: both devices and the cloud's live records equal per id, no id twice,
// no deleted id back, every created task that no edit deleted (itself or through a list it was
// in) present, the newest content stamp and list title winning, no tombstone left, and one more
// run changing nothing. Needs a Qt application object; runs on its thread.

#include <QString>

#include <cstdint>

namespace iw::calendar::test {

struct TodoSeedOutcome {
    bool passed = false;
    QString report;  // on failure: the seed, the edit log and the failed checks
};

TodoSeedOutcome runTodoSeed(std::uint64_t seed);

}  // namespace iw::calendar::test
