#include "log/debug_dump.h"

#include "log/note_log.h"

#include <atomic>
#include <string>

namespace notecore {
namespace {

std::atomic<bool> dumpEnabled{true};
// One text per thread: the lines of one call are collected on the thread that makes it, so
// calls on other threads neither tear it nor mix their lines into it.
thread_local std::string pendingText;

std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool debugDumpEnabled() { return dumpEnabled.load(); }

void setDebugDumpEnabled(bool enabled) { dumpEnabled.store(enabled); }

void DEBUGLOG(std::string_view file, std::int32_t line, bool flush, std::string_view key, std::string_view value) {
    if (!debugDumpEnabled()) return;
    // A line glog would drop is not collected or made: making a glog line reads the local time,
    // which takes glibc's process-wide time-zone lock, and renders on several threads made
    // several such lines each.
    if (!log::isLogged(google::GLOG_INFO)) {
        pendingText.clear();
        return;
    }
    pendingText.append(key).append(":").append(value);
    if (!flush) return;
    const std::string sourceFile(file);
    log::ensureInitialised();
    google::LogMessage(sourceFile.c_str(), line, google::GLOG_INFO).stream()
        << "DEBUGLOG(" << fileNameOf(file) << ":" << line << ") " << pendingText;
    pendingText.clear();
}

}  // namespace notecore
