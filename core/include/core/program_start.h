#pragma once
// The moment this process started, on the system clock: files of the program's own that are
// older than it were left by an earlier run (one that was killed, say) and no longer in use by
// this one.

#include <QDateTime>

namespace iw {

QDateTime programStartTime();

}  // namespace iw
