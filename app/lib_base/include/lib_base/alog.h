#pragma once
// ALog: the application log. One call writes one masked line to the day's file in the log folder
// (a module's own file for "knowledge" and "calendar") and returns the line:
//   2024-03-05 09:07:01.123456 💙 INFO home_logic(120) - started
// The line is composed and masked on the caller's thread; the file is written by LogWriter's
// thread, in call order.

#include "core/log_sink.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <exception>
#include <functional>
#include <source_location>
#include <string>

namespace iw {

// Any value a caller logs, turned into its text form.
class LogMessage {
public:
    LogMessage(const QString& text) : text_(text) {}
    LogMessage(const char* text) : text_(QString::fromUtf8(text)) {}
    LogMessage(const std::string& text) : text_(QString::fromStdString(text)) {}
    LogMessage(const QVariant& value);
    LogMessage(const QVariantMap& map) : LogMessage(QVariant(map)) {}
    LogMessage(const std::exception& error) : text_(QString::fromUtf8(error.what())) {}

    const QString& text() const { return text_; }

private:
    QString text_;
};

// The text form of a value: maps as {key: value, ...}, lists as [a, b], null as "null".
QString logText(const QVariant& value);

// Writes one line and returns it; module selects the module's file ("knowledge", "calendar").
QString ALog(const LogMessage& message, ALogMode mode = ALogMode::debug, const QString& module = {},
             std::source_location where = std::source_location::current());

// ALog as a plain line sink, for clients that take a function (HTTP logger, object storage).
// The sink's caller passes its own location, or the sink's creation site stands in.
using LogLineSink = std::function<void(const QString& line, std::source_location where)>;
LogLineSink aLogSink(ALogMode mode = ALogMode::debug);

// Makes ALog the writer of the libraries' log sink (core/log_sink.h); start-up calls it first.
void installALogAsLogSink();

// The label of a level as it stands in the line ("💙 INFO").
QString levelLabel(ALogMode mode);
// The call-site form of a source file: its base name without extension ("home_logic").
QString callSiteName(const char* fileName);
// The local-time stamp of a line: "yyyy-MM-dd HH:mm:ss.mmm" plus three digits of microseconds
// when they are not zero.
QString logTimestamp(std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> at);

}  // namespace iw
