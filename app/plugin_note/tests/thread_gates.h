#pragma once
// Gates and probes for the tests of a note window's threads: an operation that waits until
// the test opens its gate, one that answers its thread, and the text of a task's failure.

#include <plugin_note/common/note_operation.h>

#include <test_support/run_task.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace iw::note::test_threads {

using namespace std::chrono_literals;

// A one-shot gate a worker waits on until the test opens it.
struct Gate {
    std::promise<void> promise;
    std::shared_future<void> opened = promise.get_future().share();
    std::atomic<bool> entered{false};
    void open() { promise.set_value(); }
};

inline NoteOperation blockingOn(std::shared_ptr<Gate> gate, int answer) {
    return {"blocking", 0, [gate, answer](const QVariantList&) {
                gate->entered = true;
                gate->opened.wait();
                return QVariant(answer);
            }};
}

inline NoteOperation threadIdOp() {
    return {"threadId", 0, [](const QVariantList&) {
                return QVariant::fromValue(static_cast<qulonglong>(std::hash<std::thread::id>()(std::this_thread::get_id())));
            }};
}

template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        test::runTask(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("<no failure>");
}

inline bool waitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 10000 && !flag; ++i) std::this_thread::sleep_for(1ms);
    return flag;
}

inline qulonglong currentThreadId() { return std::hash<std::thread::id>()(std::this_thread::get_id()); }

}  // namespace iw::note::test_threads
