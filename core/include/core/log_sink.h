#pragma once
// The log of the libraries below lib_base. A line goes to the writer that lib_base installs at
// start-up (ALog, so it lands in the day's log file); until one is installed it goes to stderr.

#include <QString>

#include <functional>
#include <source_location>

namespace iw {

enum class ALogMode { debug, info, warning, error };

// Receives one line: the text as the caller gave it, its level and the caller's location.
using LogSinkWriter = std::function<void(const QString& text, ALogMode mode, std::source_location where)>;

// Writes one line to the installed writer, or to stderr when there is none. Any thread.
void logToSink(const QString& text, ALogMode mode = ALogMode::debug,
               std::source_location where = std::source_location::current());

// Installs the writer of every later line (an empty one restores stderr). Any thread.
void setLogSinkWriter(LogSinkWriter writer);

}  // namespace iw
