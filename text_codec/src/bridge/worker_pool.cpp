/*
 * Runs queued jobs on a fixed set of threads that share one queue, guarded by a mutex and
 * signalled by a condition variable. Jobs start in the order they were queued but may finish in
 * another.
 */
#include "bridge/worker_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace text_codec::bridge {
namespace {

class WorkerPool {
public:
    WorkerPool() {
        // hardware_concurrency may answer 0 when the count is unknown, and the pool needs at least
        // one thread.
        const unsigned count = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }

    ~WorkerPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Stopping alone does not end a worker: the queue is drained first, so jobs
                // already posted still run.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs outside the lock so other workers can take jobs. An exception leaving a job
            // would terminate the process.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace

void runOnPool(std::function<void()> job) {
    static WorkerPool pool;
    pool.post(std::move(job));
}

}  // namespace text_codec::bridge
