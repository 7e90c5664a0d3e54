#pragma once
// Slices: work over the positions [0, count) in slices on the shared pool, about one per core
// and none small, so a pass over every record or entry takes a fraction of its time on the UI
// thread's clock. Each slice may only read what nobody changes meanwhile and write its own
// positions. Whatever happens to the frame holding them, the slices are waited for before
// what they read goes. Started and awaited on one thread.

#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace iw::file_sync {

class Slices {
public:
    Slices() = default;
    Slices(const Slices&) = delete;
    Slices& operator=(const Slices&) = delete;
    ~Slices() {
        for (QFuture<void>& slice : running_) slice.waitForFinished();
    }

    void start(std::size_t count, const std::function<void(std::size_t begin, std::size_t end)>& work) {
        constexpr std::size_t smallest = 2048;
        const std::size_t cores = static_cast<std::size_t>(std::max(1, QThread::idealThreadCount()));
        const std::size_t slices = std::clamp<std::size_t>(count / smallest, 1, cores);
        for (std::size_t slice = 0; slice < slices; ++slice) {
            const std::size_t begin = count * slice / slices;
            const std::size_t end = count * (slice + 1) / slices;
            running_.push_back(QtConcurrent::run(QThreadPool::globalInstance(), [work, begin, end] { work(begin, end); }));
        }
    }
    // Completes once every slice started so far has ended; the slices must outlive the wait.
    QCoro::Task<> finished() const {
        for (const QFuture<void>& slice : running_) {
            const QFuture<void> done = slice;
            co_await done;
        }
    }

private:
    std::vector<QFuture<void>> running_;
};

}  // namespace iw::file_sync
