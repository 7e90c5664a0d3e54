#include "method_channels/method_channel.h"

#include "call_queue.h"

#include <QHash>

namespace iw::channels {
namespace {

using detail::CallQueue;

// One direction of a channel: its handler and the order of its calls.
struct Direction {
    MethodCallHandler handler;
    std::shared_ptr<CallQueue> queue = std::make_shared<CallQueue>();
};

struct ChannelState {
    Direction toPlugin;
    Direction toApplication;
};

QHash<QString, ChannelState>& channels() {
    static QHash<QString, ChannelState> all;
    return all;
}

QCoro::Task<QVariant> call(QString channel, Direction ChannelState::*direction, QString method, QVariant arguments) {
    std::shared_ptr<CallQueue> queue = (channels()[channel].*direction).queue;
    QCoro::Task<CallQueue::Turn> waiting = CallQueue::waitForTurn(std::move(queue));
    const CallQueue::Turn turn = co_await std::move(waiting);
    // Looked up at the call's turn: the handler may have changed while it waited.
    const MethodCallHandler handler = (channels()[channel].*direction).handler;
    if (!handler) throw MissingPluginError(method, channel);
    // Made first: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<QVariant> answer = handler(MethodCall{method, std::move(arguments)});
    co_return co_await std::move(answer);
}

}  // namespace

PlatformChannelError::PlatformChannelError(QString code, QString message, QVariant details)
    : IwError(QStringLiteral("PlatformException(%1, %2)").arg(code, message)),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::move(details)) {}

MissingPluginError::MissingPluginError(const QString& method, const QString& channel)
    : IwError(QStringLiteral("MissingPluginException(No implementation found for method %1 on channel %2)")
                  .arg(method, channel)) {}

MethodNotImplementedError::MethodNotImplementedError(const QString& method)
    : IwError(QStringLiteral("MissingPluginException(Method not implemented: %1)").arg(method)) {}

MethodChannel::MethodChannel(QString name) : name_(std::move(name)) {}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    channels()[name_].toPlugin.handler = std::move(handler);
}

void MethodChannel::setCallbackHandler(MethodCallHandler handler) const {
    channels()[name_].toApplication.handler = std::move(handler);
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const {
    return call(name_, &ChannelState::toPlugin, std::move(method), std::move(arguments));
}

QCoro::Task<QVariant> MethodChannel::invokeCallback(QString method, QVariant arguments) const {
    return call(name_, &ChannelState::toApplication, std::move(method), std::move(arguments));
}

}  // namespace iw::channels
