#pragma once
// Named method channels inside the process. A plugin installs one handler per channel name; a
// caller invokes a method with QVariant arguments and awaits the answer. The channel hands the
// calls of one name to its handler one at a time, in the order they were made, so a later call
// is answered after an earlier one even when the handler suspends.
//
// Calls also run the other way: the application installs a callback handler on the channel,
// and the plugin's invokeCallback reaches it (in its own call order, beside the plugin's).
//
// Failures reach the caller as exceptions:
// - PlatformChannelError: the handler answered with an error (code, message, details);
// - MissingPluginError: no handler is installed for the channel;
// - MethodNotImplementedError: the handler does not know the method.
// UI thread only.

#include "core/iw_error.h"

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::channels {

struct MethodCall {
    QString method;
    QVariant arguments;  // null when the caller sent none
};

class PlatformChannelError : public IwError {
public:
    PlatformChannelError(QString code, QString message, QVariant details = {});
    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    const QVariant& details() const { return details_; }

private:
    QString code_;
    QString message_;
    QVariant details_;
};

class MissingPluginError : public IwError {
public:
    MissingPluginError(const QString& method, const QString& channel);
};

class MethodNotImplementedError : public IwError {
public:
    explicit MethodNotImplementedError(const QString& method);
};

// Answers one call: the result (a null QVariant for none), or throws one of the errors above.
using MethodCallHandler = std::function<QCoro::Task<QVariant>(MethodCall call)>;

class MethodChannel {
public:
    explicit MethodChannel(QString name);

    const QString& name() const { return name_; }

    // Sends the call and completes with the handler's answer.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

    // Installs the handler of this channel name for the whole process (replacing an earlier
    // one); an empty handler removes it. Calls already queued go to the handler in place
    // when their turn comes.
    void setMethodCallHandler(MethodCallHandler handler) const;

    // The application's handler of the calls the plugin makes on this channel (replacing an
    // earlier one; empty removes it).
    void setCallbackHandler(MethodCallHandler handler) const;
    // The plugin's call to the application's callback handler; MissingPluginError without one.
    QCoro::Task<QVariant> invokeCallback(QString method, QVariant arguments = {}) const;

private:
    QString name_;
};

}  // namespace iw::channels
