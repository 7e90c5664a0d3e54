#pragma once
// The short pause that the writers of whole files make between writing a file and checking it.

namespace notecore {

// Waits 5 ms on the library clock when set; returns at once otherwise.
void sleepIfSet(bool wait);

}  // namespace notecore
