#pragma once
// Read-only queries on a whole note or mark file: whether it is of the current format version,
// and which of its pages carry a five-star mark.

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// The answers of updateCheckImpl: character codes, which the C interface maps to its own.
inline constexpr int kUpdateCheckCurrent = 0;
inline constexpr int kUpdateCheckNotNote = '0';
inline constexpr int kUpdateCheckOlder = '1';
inline constexpr int kUpdateCheckNewer = '2';

// Current: a "note" or "mark" file of the current version. Older: such a file of an earlier
// (or unreadable) version, or a file of the legacy format. Newer: a later version. Otherwise
// not a note.
int updateCheckImpl(std::string path);

// Appends the numbers of the pages with at least one FIVESTAR entry, in footer order. 0; 2 the
// path does not exist; 30 the handle cannot be bound; 14 no footer; 13 a page could not be
// read (the pages before it stay appended).
int searchFiveStarsImpl(std::string path, std::vector<std::int32_t>& pages);

}  // namespace notecore
