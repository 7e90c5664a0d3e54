#pragma once
// Work the binding hands to a worker thread of Qt's global pool and awaits. An exception of the
// work comes back to the awaiting coroutine unchanged (QtConcurrent would wrap it).
//
// Used in two steps, so no capturing lambda sits inside a co_await expression (GCC 12 destroyed
// such captures twice):
//     auto work = onWorker([entries, bytes] { return ...; });
//     Record record = takeOutcome(co_await work);

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace text_codec {

template <class T>
struct WorkerOutcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <class F>
QFuture<WorkerOutcome<std::invoke_result_t<F>>> onWorker(F work) {
    return QtConcurrent::run([work = std::move(work)]() mutable {
        WorkerOutcome<std::invoke_result_t<F>> outcome;
        try {
            outcome.value = work();
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
}

template <class T>
T takeOutcome(WorkerOutcome<T> outcome) {
    if (outcome.error) std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

}  // namespace text_codec
