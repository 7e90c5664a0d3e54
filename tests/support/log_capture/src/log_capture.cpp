#include "log_capture/log_capture.h"

namespace iw::test {

LogCapture::LogCapture() { google::AddLogSink(this); }

LogCapture::~LogCapture() { google::RemoveLogSink(this); }

void LogCapture::send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
                      const char* message, std::size_t messageLength) {
    const std::lock_guard lock(mutex_);
    entries_.push_back({severity, std::string(message, messageLength)});
}

std::vector<LogEntry> LogCapture::entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::messages(google::LogSeverity severity) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const LogEntry& entry : entries_)
        if (entry.severity == severity) texts.push_back(entry.message);
    return texts;
}

void LogCapture::clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace iw::test
