#include "lib_base/guarded_context.h"

#include "core/iw_error.h"

#include <cstdio>

namespace iw {
namespace {

ErrorReporter& guardedReporter() {
    static ErrorReporter reporter;
    return reporter;
}

QCoro::Task<> guarded(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportToGuardedContext(std::current_exception());
    }
}

}  // namespace

void setGuardedErrorReporter(ErrorReporter reporter) { guardedReporter() = std::move(reporter); }

void reportToGuardedContext(const std::exception_ptr& error) {
    const QString text = errorText(error);
    const QStringList trace = errorTrace(error);
    if (guardedReporter()) {
        guardedReporter()(text, trace);
        return;
    }
    std::fprintf(stderr, "uncaught error: %s\n", text.toUtf8().constData());
}

void startDetached(QCoro::Task<> task) {
    // A QCoro task runs on without its Task object; dropping the wrapper detaches it.
    [[maybe_unused]] QCoro::Task<> running = guarded(std::move(task));
}

}  // namespace iw
