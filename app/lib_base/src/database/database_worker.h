#pragma once
// The thread of one database object: it owns the object's connection for its whole life and
// runs the queued jobs one at a time, in the order they were posted.

#include "lib_base/database/native_connection.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace iw::db {

class DatabaseWorker {
public:
    using Job = std::function<void(std::unique_ptr<NativeConnection>& connection)>;

    DatabaseWorker();
    // Runs the jobs still queued, closes the connection and joins the thread.
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    void post(Job job);
    // Runs the jobs still queued and joins the thread; the jobs posted later never run.
    void stop();
    std::thread::id threadId() const { return thread_.get_id(); }

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace iw::db
