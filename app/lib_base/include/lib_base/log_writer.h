#pragma once
// The owner of the log files: one process-wide writer thread. Lines are composed (masked) and
// written on that thread in the order they were queued (across threads too), each to the file of
// its module and of the local date when its turn comes. At most one file is open; a line for
// another file closes it and opens that one. Each calling thread queues into blocks of its own
// without a lock; the thread takes the lines queued in a short spell together and flushes the
// file once for them, so a burst of lines costs no system call per line, and a caller pays only
// for queuing its line.

#include "lib_base/alog.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace iw {

class LogWriter {
public:
    static LogWriter& instance();

    // Queues the line and returns at once (unless a burst keeps 512 blocks of lines waiting). An
    // empty module selects the main file. Any thread.
    void write(const LogLine& line);
    // Waits until every line queued before the call is written and flushed, at most for the
    // timeout. True when done.
    bool flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // The file a line would go to now: <log folder>/[<module>_]yyyyMMdd.log.
    static QString fileNameFor(const QString& module, std::chrono::system_clock::time_point at);

    // Test seam: called with a file's path before it is opened; false makes the open fail.
    using OpenProbe = std::function<bool(const std::string& path)>;
    void setOpenProbeForTests(OpenProbe probe);

    ~LogWriter();

private:
    LogWriter();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace iw
