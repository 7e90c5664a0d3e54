#pragma once
// What travels on the sync queue's stream: a task and its priority, "high", "normal" or
// "concurrent" (any other text is logged and dropped by the consumer).

#include "new_sync/task/sync_runnable.h"

#include "lib_base/alog.h"

#include <memory>

namespace iw::file_sync {

struct QueueMessage {
    QString priority;
    std::shared_ptr<Task> message;

    // "{priority: high, message: FromLocalTask}"
    QString toString() const;
    // The same after the prefix, as the pieces of a log line (joined by the log writer).
    LogMessage logLine(const QString& prefix) const;
};

// The log form of a task: its kind's name.
QString taskText(const Task* task);

}  // namespace iw::file_sync
