#include "log/note_log.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sstream>

namespace notecore::log {
namespace {

std::once_flag initialiseOnce;
// glog's flags are plain variables: two set-ups at once would tear FLAGS_log_dir.
std::mutex setUpMutex;

std::string errorNumberText(int errorNumber) {
    char buffer[256];
    // GNU strerror_r: returns the text, which may or may not be in buffer.
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace

void ensureInitialised() {
    const int savedErrno = errno;
    std::call_once(initialiseOnce, [] {
        if (google::IsGoogleLoggingInitialized()) return;  // the host set glog up its own way
        FLAGS_logtostderr = true;
        google::InitGoogleLogging("Note");
    });
    errno = savedErrno;
}

void logToFilesIn(const std::string& directory) {
    ensureInitialised();
    std::lock_guard lock(setUpMutex);
    FLAGS_log_dir = directory;
    FLAGS_logtostderr = false;
    FLAGS_alsologtostderr = true;
    FLAGS_max_log_size = 1024;
    google::SetLogFilenameExtension(".log");
    google::InstallFailureSignalHandler();
}

std::string systemErrorText(std::string_view text, int errorNumber, ErrmsgLabel label) {
    std::string line(text);
    line += std::to_string(errorNumber);
    line += label == ErrmsgLabel::Comma ? ",errmsg:" : "errmsg:";
    line += errorNumberText(errorNumber);
    return line;
}

void logSystemError(const char* file, int line, int errorNumber, std::string_view text, ErrmsgLabel label) {
    ensureInitialised();
    google::LogMessage(file, line, google::GLOG_ERROR).stream() << systemErrorText(text, errorNumber, label);
}

std::string costTime(std::string_view label, WallTime start) {
    const auto elapsed = noteClock().now() - start;
    std::ostringstream line;
    line << label << " cost time:" << std::chrono::duration<double, std::milli>(elapsed).count();
    return line.str();
}

}  // namespace notecore::log
