#include "method_channels/method_channel.h"

#include <QHash>
#include <QObject>
#include <qcoro/qcorosignal.h>

#include <cstdint>

namespace iw::channels {
namespace {

// Hands out turns to the calls of one channel: a call waits until the calls before it ended.
class CallQueue : public QObject {
    Q_OBJECT
public:
    std::uint64_t take() { return nextTicket_++; }
    bool isServing(std::uint64_t ticket) const { return serving_ == ticket; }
    void finish() {
        ++serving_;
        emit advanced();
    }

signals:
    void advanced();

private:
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

struct ChannelState {
    MethodCallHandler handler;
    std::shared_ptr<CallQueue> queue = std::make_shared<CallQueue>();
};

QHash<QString, ChannelState>& channels() {
    static QHash<QString, ChannelState> all;
    return all;
}

// Ends the turn however the call ends.
struct TurnGuard {
    std::shared_ptr<CallQueue> queue;
    ~TurnGuard() { queue->finish(); }
};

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

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const { channels()[name_].handler = std::move(handler); }

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const {
    const QString channel = name_;
    std::shared_ptr<CallQueue> queue = channels()[channel].queue;
    const std::uint64_t ticket = queue->take();
    while (!queue->isServing(ticket)) co_await qCoro(queue.get(), &CallQueue::advanced);
    TurnGuard turn{queue};
    // Looked up at the call's turn: the handler may have changed while it waited.
    const MethodCallHandler handler = channels().value(channel).handler;
    if (!handler) throw MissingPluginError(method, channel);
    // Made first: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<QVariant> answer = handler(MethodCall{method, std::move(arguments)});
    co_return co_await std::move(answer);
}

}  // namespace iw::channels

#include "method_channel.moc"
