#pragma once
// The one way an export answers later: a task record that owns copies of everything its work
// needs (never the caller's pointers, which the caller may free as soon as the export returns)
// runs on a detached thread, posts exactly one message to a port of the host (host_api.h) and
// releases itself. Nobody joins or cancels the thread.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace notecore {

// A message for the host: a truth value or a text.
using HostReply = std::variant<bool, std::string>;

struct DetachedTask {
    std::int64_t port = 0;
    // Runs on the task's thread; it may only use what it owns.
    std::function<HostReply()> work;
    // Posted instead when no thread can be started, or when work throws.
    HostReply failureReply;
};

// Starts the task on a detached thread and returns at once: true. When no thread can be
// started, posts failureReply from the calling thread and returns false. Either way exactly one
// message reaches the port.
bool startDetachedTask(DetachedTask task);

// How a detached thread is started: run routine(record) on a new thread, false when none can be
// started. Tests replace it to make thread creation fail; gives back the starter it replaced.
using DetachedThreadStarter = bool (*)(void (*routine)(void*), void* record);
DetachedThreadStarter installDetachedThreadStarter(DetachedThreadStarter starter);

}  // namespace notecore
