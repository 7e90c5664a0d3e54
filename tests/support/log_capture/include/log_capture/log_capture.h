#pragma once
// Collects the severity and text of every glog line logged while it exists (from any
// thread), so a test can assert a component's exact log texts. DebugLines turns the debug
// lines (glog's verbose level 1) on for its life.

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

namespace iw::test {

struct LogEntry {
    google::LogSeverity severity;
    std::string message;
};

class LogCapture final : public google::LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void send(google::LogSeverity severity, const char* fullFilename, const char* baseFilename, int line,
              const google::LogMessageTime& time, const char* message, std::size_t messageLength) override;

    std::vector<LogEntry> entries() const;
    // The texts of the lines of one severity, in logging order.
    std::vector<std::string> messages(google::LogSeverity severity) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

// Debug lines are written (at INFO) while one exists; they are off by default.
class DebugLines {
public:
    DebugLines() : previous_(FLAGS_v) { FLAGS_v = 1; }
    ~DebugLines() { FLAGS_v = previous_; }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

private:
    int previous_;
};

}  // namespace iw::test
