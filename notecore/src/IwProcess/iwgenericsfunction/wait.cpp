/*
 * Takes its pause from noteClock(), which the time stamps also read.
 */
#include "IwProcess/iwgenericsfunction/wait.h"

#include "log/note_clock.h"

namespace notecore {

void sleepIfSet(bool wait) {
    if (wait) noteClock().sleepFor(std::chrono::milliseconds(5));
}

}  // namespace notecore
