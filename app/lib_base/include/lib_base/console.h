#pragma once
// Diagnostics that go to the console (standard output) only, never to the log files; the
// program itself sends them to its log instead (lib_base/console_to_log.h).

#include <QString>

#include <functional>

namespace iw {

using ConsolePrinter = std::function<void(const QString& line)>;

// Writes the line and a line feed to standard output.
void printToStdout(const QString& line);

// Writes the line to Qt's debug output.
void printToDebug(const QString& line);

}  // namespace iw
