#pragma once
// The upgrade of a file whose next version differs from its own only in the version text: the
// file itself is opened "rb+", given the new header at offset 0 and, where the step asks,
// a fresh tail naming the same footer; then it is flushed, synced, closed and, where the step
// asks, verified. No sibling file is made and no block is read or moved. The file must first be
// sound at the step's source version; the step then runs under the file's lock with a rollback
// record (`edit_rollback.h`), so any failure, a failed verification or a killed process leaves
// the file as it was before the step: old header, old length.

#include "log/note_log.h"

#include <string>
#include <string_view>

namespace notecore {

struct InPlaceHeaderStep {
    std::string_view typeWord;       // "note" or "mark"
    std::string_view targetVersion;  // written after the type word
    std::string_view sourceVersion;  // the file must verify at it before anything is written
    std::string_view openFailureText;
    log::ErrmsgLabel openFailureLabel = log::ErrmsgLabel::Comma;
    // Appends "tail" and the old footer offset after the old tail.
    bool appendTail = false;
    // Verifies the closed file against the target version (35 on failure).
    bool verify = false;
    // A failed close after a failed seek or read gives 25; otherwise the seek's or read's code.
    bool closeFailureGives25 = true;
    // The caller already holds the file's lock (a rewrite run).
    bool callerHoldsLock = false;
};

// Codes: 0; 1 the file cannot be opened or locked, or the rollback record not written; 17 the footer offset cannot be read; 18 the header or
// the tail cannot be written; 25 the close after a failure failed (where the step says so); 33 the final flush, sync or
// close failed; 35 the file is not sound at the source version, or the result does not verify at
// the target; 38 a seek failed.
int runInPlaceHeaderStep(const InPlaceHeaderStep& step, const std::string& path);

}  // namespace notecore
