#pragma once
// The one way this library replaces a whole file: the new content is written into the sibling
// "<target>.update" (a stale sibling is removed first), created exclusively, flushed and
// fsynced, checked, and renamed over the target, which also fsyncs the folder. The target is
// never removed first, so whatever fails, it holds either its old bytes or the complete new
// ones, and no sibling is left behind.

#include <functional>
#include <string>

namespace notecore {

// The name of the sibling a file is rewritten into.
std::string siblingOf(const char* target);

enum class ReplaceOutcome {
    Replaced,
    StaleSiblingNotRemoved,
    CopyFailed,   // the source could not be read, or the sibling not written or moved
    CheckFailed,  // the sibling was written in full but failed the check
};

// Judges the written sibling by its path before it may replace the target.
using SiblingCheck = std::function<bool(const char* siblingPath)>;

// Replaces target by a copy of the whole source file. The source is opened before anything is
// touched, and the copy counts only when the source's full length arrived. check may be empty.
ReplaceOutcome replaceWithCopy(const char* source, const char* target, const SiblingCheck& check);

}  // namespace notecore
