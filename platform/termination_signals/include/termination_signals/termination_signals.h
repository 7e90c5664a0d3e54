#pragma once
// SIGTERM and SIGINT as calls on the event loop. A signal handler may do almost nothing, so it
// only writes the signal's number into a self-pipe; a notifier on the thread that installed the
// handlers reads it and calls the handler there, where the program can end in its own order.

#include <functional>

namespace iw::platform {

using TerminationHandler = std::function<void(int signalNumber)>;

// Installs the handlers for SIGTERM and SIGINT (once per process; a later call only replaces the
// handler). Call on the thread whose event loop should receive the signals.
void installTerminationSignals(TerminationHandler handler);

}  // namespace iw::platform
