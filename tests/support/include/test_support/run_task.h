#pragma once
// Runs a QCoro task to its end inside a test, spinning a nested event loop while it waits.
// An exception of the task is rethrown to the test.

#include <QEventLoop>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace iw::test {
namespace detail {

template <class T>
struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
};

template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, Outcome<T>* outcome, QEventLoop* loop) {
    try {
        if constexpr (std::is_void_v<T>) co_await std::move(task);
        else outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    loop->quit();
}

}  // namespace detail

template <class T>
T runTask(QCoro::Task<T> task) {
    QEventLoop loop;
    detail::Outcome<T> outcome;
    QCoro::Task<> settling = detail::settle(std::move(task), &outcome, &loop);
    if (!outcome.done) loop.exec();
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

}  // namespace iw::test
