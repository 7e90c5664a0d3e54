#pragma once
// Entry of the application module. The host hands over the command-line arguments after the
// program path, as UTF-8 texts.

#include "inkwarden_tandro/startup_services.h"

#include <QStringList>

namespace iw::shell {

// The entry of the com build: fixes the build flavour, then runs main.
void main_com(const QStringList& arguments);

// Starts the start-up sequence inside the guarded context and returns at once. The sequence
// lives for the rest of the process.
void main(const QStringList& arguments, StartupServices services = StartupServices::standard());

// The guarded context's handler: one error line with the first 8 lines of the trace.
void _reportError(const QString& error, const QStringList& trace);
// "main phase: " + phase, at warning level.
void _mainPhase(const QString& phase);

}  // namespace iw::shell
