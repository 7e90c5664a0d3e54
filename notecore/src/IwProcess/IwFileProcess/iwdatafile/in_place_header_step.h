#pragma once
// The upgrade of a file whose next version differs from its own only in the version text: the
// file itself is opened "rb+", given the new header at offset 0 and, where the step asks,
// a fresh tail naming the same footer; then it is flushed, synced, closed and, where the step
// asks, verified. No sibling file is made and no block is read or moved. A failure after the
// header write leaves the new header in place: the layouts are the same, so the file stays
// readable; a tail copy written in part is cut off, so the old tail ends the file again.

#include "log/note_log.h"

#include <string>
#include <string_view>

namespace notecore {

struct InPlaceHeaderStep {
    std::string_view typeWord;       // "note" or "mark"
    std::string_view targetVersion;  // written after the type word
    std::string_view openFailureText;
    log::ErrmsgLabel openFailureLabel = log::ErrmsgLabel::Comma;
    // Appends "tail" and the old footer offset after the old tail.
    bool appendTail = false;
    // Verifies the closed file against the target version (35 on failure).
    bool verify = false;
    // A failed close after a failed seek or read gives 25; otherwise the seek's or read's code.
    bool closeFailureGives25 = true;
};

// Codes: 0; 1 the file cannot be opened; 17 the footer offset cannot be read; 18 the header or
// the tail cannot be written; 25 the close after a failure failed (where the step says so); 33 the final flush, sync or
// close failed; 35 the verification failed; 38 a seek failed.
int runInPlaceHeaderStep(const InPlaceHeaderStep& step, const std::string& path);

}  // namespace notecore
