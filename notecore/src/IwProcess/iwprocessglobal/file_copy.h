#pragma once
// Whole-file copy, copy into a file at a chosen place, and bringing a file up to a longer copy
// of itself. Each logs its failures.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>

namespace notecore {

// Replaces destination by a copy of source through the sibling rule (sibling_replace.h): true
// only when the whole source arrived; otherwise destination is as it was and no sibling stays.
bool copyFile(const char* source, const char* destination);

// Writes the source's length as an int32 at site (above 0), then the whole source behind it.
// Both handles stay open.
bool copyFileToSpecifiedSite(IwStream& source, IwStream& destination, std::int64_t site);

// Results of syncFileTail.
enum SyncFileTailResult : int {
    kSyncTailFailed = -1,
    kSyncTailCopied = 0,
    kSyncTailNothingToDo = 1,  // equal lengths; nothing written
};

// destination is an older, shorter state of source: rewrites it in place from four bytes before
// its end (its old tail offset) to the end of source, then flushes and syncs it. Fails when
// source is shorter or fewer bytes than expected arrive.
int syncFileTail(const char* source, const char* destination);

}  // namespace notecore
