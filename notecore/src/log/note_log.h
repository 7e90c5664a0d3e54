#pragma once
// The library log. Lines go through glog under the program name "Note"; glog is set up on the
// first line unless the host process set it up itself (a second set-up would abort). Until the
// C interface names a log folder, lines go to standard error.
//
//     NOTE_LOG(ERROR) << "file open error";
//     NOTE_LOG_SYSTEM_ERROR("fseek failed-----errno:", notecore::log::ErrmsgLabel::Plain);
//     NOTE_LOG(INFO) << notecore::log::costTime("copyFile", start);
//     NOTE_DEBUG_LOG() << "fetchPageStyle END.//////////";

#include "log/note_clock.h"

#include <glog/logging.h>

#include <string>
#include <string_view>

namespace notecore::log {

// Sets glog up once per process as "Note", unless it is set up already. Keeps errno.
void ensureInitialised();

// From now on lines also go to log files in directory (named "Note.….log", at most 1024 MB
// each), still copied to standard error, and a fatal signal writes a stack trace. It sets
// glog's process-wide flags, which glog reads without our lock: call it at start-up, before
// other threads log (two calls at once are serialised).
void logToFilesIn(const std::string& directory);

// The label between the error number and the system's text of a system error line.
enum class ErrmsgLabel {
    Comma,  // ",errmsg:"
    Plain,  // "errmsg:"
};

// text, the error number, the label, the system's text of the error number:
// "fseek failed-----errno:2errmsg:No such file or directory".
std::string systemErrorText(std::string_view text, int errorNumber, ErrmsgLabel label);

// Logs systemErrorText at error severity as the given source line.
void logSystemError(const char* file, int line, int errorNumber, std::string_view text, ErrmsgLabel label);

// "<label> cost time:<ms>": milliseconds from start to now on the library clock, as a real
// number (whole seconds and microseconds within them).
std::string costTime(std::string_view label, WallTime start);

}  // namespace notecore::log

namespace notecore::log {

// While one lives on a thread, that thread's INFO lines are debug lines (written only while
// glog's verbose level is 1 or more): the read-only queries run under one, since a search asks
// a dozen of them of every note and their progress lines would outweigh their work.
class InfoAsDebug {
public:
    InfoAsDebug() { ++depth(); }
    ~InfoAsDebug() { --depth(); }
    InfoAsDebug(const InfoAsDebug&) = delete;
    InfoAsDebug& operator=(const InfoAsDebug&) = delete;

    static int& depth() {
        static thread_local int scopes = 0;
        return scopes;
    }
};

// Whether glog writes lines of the severity: it drops those below its minimum level, which
// then need not be formatted at all; INFO lines under InfoAsDebug are debug lines.
inline bool isLogged(google::LogSeverity severity) {
    if (severity < FLAGS_minloglevel) return false;
    return severity != google::GLOG_INFO || InfoAsDebug::depth() == 0 || VLOG_IS_ON(1);
}

// Whether glog writes a line about one stroke of a page: inside a read-only query it is a debug
// line whatever its severity, since a page holds thousands of strokes.
inline bool isStrokeLineLogged(google::LogSeverity severity) {
    return severity >= FLAGS_minloglevel && (InfoAsDebug::depth() == 0 || VLOG_IS_ON(1));
}

}  // namespace notecore::log

// One line at the glog severity given, with the caller's file and line, written only when the
// condition holds; otherwise it is not formatted, and its arguments are not evaluated. The
// macros below are its forms.
#define NOTE_LOG_LINE_WHEN(condition, glogSeverity)                             \
    !(condition) ? (void)0                                                      \
                 : ::google::LogMessageVoidify() & (::notecore::log::ensureInitialised(), \
                                                    ::google::LogMessage(__FILE__, __LINE__, glogSeverity).stream())

// One log line at INFO, WARNING or ERROR, dropped where glog would drop it.
#define NOTE_LOG(severity) NOTE_LOG_LINE_WHEN(::notecore::log::isLogged(::google::GLOG_##severity), ::google::GLOG_##severity)

// One line about one stroke, at the severity given outside a read-only query and a debug line
// inside one (isStrokeLineLogged).
#define NOTE_STROKE_LOG(severity) \
    NOTE_LOG_LINE_WHEN(::notecore::log::isStrokeLineLogged(::google::GLOG_##severity), ::google::GLOG_##severity)

// One debug line. glog has no severity below INFO, so a debug line is a verbose one: written at
// INFO only while glog's verbose level (--v, GLOG_v) is 1 or more. The exports' progress texts
// are debug lines, which a host sees only when it asks for them.
#define NOTE_DEBUG_LOG() \
    NOTE_LOG_LINE_WHEN(VLOG_IS_ON(1) && ::notecore::log::isLogged(::google::GLOG_INFO), ::google::GLOG_INFO)

// A system error line from errno as it is at the call (read before anything can change it).
#define NOTE_LOG_SYSTEM_ERROR(text, label) \
    ::notecore::log::logSystemError(__FILE__, __LINE__, errno, (text), (label))
