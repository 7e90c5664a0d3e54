#include "call_queue.h"

#include <qcoro/qcorosignal.h>

namespace iw::channels::detail {

QCoro::Task<CallQueue::Turn> CallQueue::waitForTurn(std::shared_ptr<CallQueue> queue) {
    const std::uint64_t ticket = queue->nextTicket_++;
    while (queue->serving_ != ticket) co_await qCoro(queue.get(), &CallQueue::advanced);
    co_return Turn(std::move(queue));
}

}  // namespace iw::channels::detail
