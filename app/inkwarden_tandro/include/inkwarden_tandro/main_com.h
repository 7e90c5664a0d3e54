#pragma once
// Entry of the application module. The host hands over the command-line arguments after the
// program path, as UTF-8 texts.

#include "inkwarden_tandro/startup_services.h"

#include <QStringList>

namespace iw::shell {

// The entry of the com build: fixes the build flavour, then runs main, ending the process
// when the start-up fails.
void main_com(const QStringList& arguments);

// What a process does when its start-up sequence fails ("main init FAILED ...").
enum class StartupFailure {
    KeepRunning,  // the failure is only reported (tests that run the sequence in-process)
    ExitProcess,  // the log is flushed and the event loop ends with status 1: a process without
                  // a window has nothing to do, and a secondary window must never linger
};

// Starts the start-up sequence inside the guarded context and returns at once. The sequence
// lives for the rest of the process.
void main(const QStringList& arguments, StartupServices services = StartupServices::standard(),
          StartupFailure onFailure = StartupFailure::KeepRunning);

// Ends what the process still runs, once its event loop has returned and while the application
// object lives: the registries are emptied newest first (the note window's controllers, then
// the home controller, which stops the sync, its timers and the push socket), then the workers
// and the log finish. Nothing registered is left for a static destructor.
void endProcess();

// The guarded context's handler: one error line with the first 8 lines of the trace.
void _reportError(const QString& error, const QStringList& trace);
// "main phase: " + phase, at warning level.
void _mainPhase(const QString& phase);

}  // namespace iw::shell
