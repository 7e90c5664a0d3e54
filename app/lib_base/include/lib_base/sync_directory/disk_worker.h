#pragma once
// The one disk worker of the sync-folder code and the file sync. Disk work is handed to it and awaited, one job
// at a time; an exception of the job comes back to the awaiting coroutine unchanged.
//
// Use in two steps, so no capturing lambda sits inside a co_await expression (GCC 12 destroyed
// such captures twice):
//     auto job = onDiskWorker([ops, path] { return ops->stat(path); });
//     EntryInfo info = takeOutcome(co_await job);

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace iw::disk_worker {

QThreadPool& pool();

template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};
template <>
struct Outcome<void> {
    std::exception_ptr error;
};

template <class F>
QFuture<Outcome<std::invoke_result_t<F>>> onDiskWorker(F work) {
    using T = std::invoke_result_t<F>;
    return QtConcurrent::run(&pool(), [work = std::move(work)]() mutable {
        Outcome<T> outcome;
        try {
            if constexpr (std::is_void_v<T>) work();
            else outcome.value = work();
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
}

template <class T>
T takeOutcome(Outcome<T> outcome) {
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

}  // namespace iw::disk_worker
