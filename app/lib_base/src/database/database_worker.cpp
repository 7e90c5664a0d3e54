#include "database/database_worker.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace iw::db {
namespace {

// The workers alive. A database object that outlives main (a singleton's, or one never closed)
// keeps its worker running into the program's end, where a queued statement would run on while
// the libraries it calls are finalised: SQLCipher's key derivation then takes OpenSSL's freed
// locks. The exit handler stops those workers, after their queued jobs, before that. Never
// destroyed, since workers may end after the exit handlers ran.
struct LiveWorkers {
    std::mutex mutex;
    std::vector<DatabaseWorker*> workers;
};

LiveWorkers& liveWorkers() {
    static LiveWorkers* live = [] {
        auto* made = new LiveWorkers;
        std::atexit([] {
            LiveWorkers& all = *live;
            const std::lock_guard lock(all.mutex);
            for (DatabaseWorker* worker : all.workers) worker->stop();
        });
        return made;
    }();
    return *live;
}

}  // namespace

DatabaseWorker::DatabaseWorker() {
    LiveWorkers& live = liveWorkers();
    const std::lock_guard lock(live.mutex);
    live.workers.push_back(this);
    thread_ = std::thread([this] { loop(); });
}

DatabaseWorker::~DatabaseWorker() {
    {
        LiveWorkers& live = liveWorkers();
        const std::lock_guard lock(live.mutex);
        live.workers.erase(std::find(live.workers.begin(), live.workers.end(), this));
    }
    stop();
}

void DatabaseWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void DatabaseWorker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void DatabaseWorker::loop() {
    std::unique_ptr<NativeConnection> connection;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(connection);
    }
}

}  // namespace iw::db
