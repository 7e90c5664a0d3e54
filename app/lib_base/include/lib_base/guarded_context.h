#pragma once
// The guarded context of the start-up: the place where errors that nothing else catches end.
// Work started without waiting goes through startDetached, because a QCoro task that nobody
// awaits would drop its error silently.

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace iw {

// Receives the error text and its stack trace (see errorText/errorTrace).
using ErrorReporter = std::function<void(const QString& error, const QStringList& trace)>;

// Installs the handler of the guarded context (the start-up's _reportError).
void setGuardedErrorReporter(ErrorReporter reporter);
// Hands an uncaught error to the guarded context; without a handler it goes to stderr.
void reportToGuardedContext(const std::exception_ptr& error);

// Starts the task without waiting for it. Its error, if any, goes to the guarded context.
void startDetached(QCoro::Task<> task);

}  // namespace iw
