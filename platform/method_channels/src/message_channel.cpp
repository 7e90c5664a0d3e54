#include "method_channels/message_channel.h"

#include "call_queue.h"

#include <QHash>

namespace iw::channels {
namespace {

using detail::CallQueue;

struct MessageState {
    MessageHandler handler;
    std::shared_ptr<CallQueue> queue = std::make_shared<CallQueue>();
};

QHash<QString, MessageState>& messageChannels() {
    static QHash<QString, MessageState> all;
    return all;
}

}  // namespace

MessageChannel::MessageChannel(QString name) : name_(std::move(name)) {}

void MessageChannel::setMessageHandler(MessageHandler handler) const {
    messageChannels()[name_].handler = std::move(handler);
}

QCoro::Task<QVariant> MessageChannel::send(QVariant message) const {
    const QString channel = name_;
    QCoro::Task<CallQueue::Turn> waiting = CallQueue::waitForTurn(messageChannels()[channel].queue);
    const CallQueue::Turn turn = co_await std::move(waiting);
    const MessageHandler handler = messageChannels()[channel].handler;
    if (!handler) co_return QVariant();
    QCoro::Task<QVariant> reply = handler(std::move(message));
    co_return co_await std::move(reply);
}

}  // namespace iw::channels
