#pragma once
// Runs a function on a new QThread with its own event loop, as the note viewer's threads are,
// and hands back its result or rethrows its error. Each call gets a thread no binding has
// seen, so its library handle, symbols and context start unset.

#include <QObject>
#include <QThread>

#include <exception>
#include <optional>
#include <type_traits>

namespace iw::test {

template <typename Function>
auto onFreshThread(Function function) -> std::invoke_result_t<Function> {
    using Result = std::invoke_result_t<Function>;
    QThread thread;
    thread.start();
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    QObject context;  // goes after the thread has ended
    context.moveToThread(&thread);
    QMetaObject::invokeMethod(
        &context,
        [&] {
            try {
                if constexpr (std::is_void_v<Result>) function();
                else result = function();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<Result>) return std::move(*result);
}

}  // namespace iw::test
