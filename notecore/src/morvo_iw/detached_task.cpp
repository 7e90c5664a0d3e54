/*
 * Runs a heap-allocated task record on a detached thread and posts its reply to the host port.
 * Ownership of the record passes to the thread only if the start succeeds; otherwise the caller's
 * side keeps it and posts the failure reply itself.
 */
#include "morvo_iw/detached_task.h"

#include "log/note_log.h"
#include "morvo_iw/host_api.h"

#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace notecore {
namespace {

void postReply(std::int64_t port, const HostReply& reply) {
    std::visit([port](const auto& value) { postToHost(port, value); }, reply);
}

void runTask(void* record) {
    // Takes ownership first, so the record is freed on every way out, after the reply is posted.
    const std::unique_ptr<DetachedTask> task(static_cast<DetachedTask*>(record));
    // Preset to the failure reply, which stands if work throws before the assignment completes.
    HostReply reply = task->failureReply;
    try {
        reply = task->work();
    } catch (const std::exception& error) {
        NOTE_LOG(ERROR) << "detached task exception:" << error.what();
    } catch (...) {
        NOTE_LOG(ERROR) << "detached task exception:unknown";
    }
    postReply(task->port, reply);
}

bool startStdThread(void (*routine)(void*), void* record) {
    try {
        // If the thread can't be created, the constructor throws before routine has run, so false
        // means the record is untouched.
        std::thread(routine, record).detach();
        return true;
    } catch (const std::system_error& error) {
        NOTE_LOG(ERROR) << "thread create failed:" << error.what();
        return false;
    }
}

std::atomic<DetachedThreadStarter> threadStarter{&startStdThread};

}  // namespace

bool startDetachedTask(DetachedTask task) {
    auto record = std::make_unique<DetachedTask>(std::move(task));
    // A starter must return true only if the routine will run with the record, and false only if
    // it won't; otherwise the record is leaked or freed twice. The task may finish and free the
    // record before release() runs, which is fine because release() just gives up the pointer.
    if (threadStarter.load()(&runTask, record.get())) {
        record.release();  // the thread owns it now
        return true;
    }
    NOTE_LOG(ERROR) << "no thread started, failure posted to port:" << record->port;
    postReply(record->port, record->failureReply);
    return false;
}

DetachedThreadStarter installDetachedThreadStarter(DetachedThreadStarter starter) {
    return threadStarter.exchange(starter);
}

}  // namespace notecore
