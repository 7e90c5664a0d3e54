#pragma once
// Turns of the calls on one channel: a call waits until the calls before it have ended.

#include <QObject>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace iw::channels::detail {

class CallQueue : public QObject {
    Q_OBJECT
public:
    // Completes when the calls taken before this one have ended; the guard ends this turn
    // however the call ends.
    struct Turn {
        std::shared_ptr<CallQueue> queue;
        Turn(std::shared_ptr<CallQueue> owner) : queue(std::move(owner)) {}
        Turn(Turn&& other) noexcept : queue(std::move(other.queue)) {}
        Turn(const Turn&) = delete;
        ~Turn() {
            if (queue) queue->finish();
        }
    };
    static QCoro::Task<Turn> waitForTurn(std::shared_ptr<CallQueue> queue);

signals:
    void advanced();

private:
    void finish() {
        ++serving_;
        emit advanced();
    }

    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace iw::channels::detail
