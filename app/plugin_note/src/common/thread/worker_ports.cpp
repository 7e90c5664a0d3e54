/*
 * Carries requests to a worker and replies back. RequestQueue passes work across threads, and
 * ReplyPort delivers one outcome through a future. A reply list has one element for a value and
 * two for a failure, and valueOfReply turns it back into a result or an exception.
 */
#include "common/thread/worker_ports.h"

#include <plugin_note/common/thread/thread_errors.h>

#include <utility>

namespace iw::note::detail {

ReplyPort::ReplyPort() : future_(promise_.future()) { promise_.start(); }

bool ReplyPort::send(QVariantList reply) { return settle(std::move(reply)); }

// nullopt marks a closed port, which the waiter can tell from an empty reply.
void ReplyPort::close() { settle(std::nullopt); }

bool ReplyPort::settle(std::optional<QVariantList> outcome) {
    const std::lock_guard lock(mutex_);
    // The first outcome wins: a reply after a timeout, or a second close, returns false and
    // changes nothing.
    if (settled_) return false;
    settled_ = true;
    promise_.addResult(std::move(outcome));
    promise_.finish();
    return true;
}

bool RequestQueue::push(Request request) {
    {
        const std::lock_guard lock(mutex_);
        if (!cut_) {
            requests_.push_back(std::move(request));
            ready_.notify_one();
            return true;
        }
    }
    // Closed outside the lock, so the waiter of a refused request is released without holding up
    // the queue.
    request.reply->close();
    return false;
}

std::optional<Request> RequestQueue::take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return cut_ || !requests_.empty(); });
    // Cutting takes precedence over waiting requests, and nullopt ends the loop in serve().
    if (cut_) return std::nullopt;
    Request next = std::move(requests_.front());
    requests_.pop_front();
    return next;
}

void RequestQueue::cut() {
    std::deque<Request> abandoned;
    {
        const std::lock_guard lock(mutex_);
        cut_ = true;
        // Swapped out under the lock and closed after it, so waiters do not hang; a second cut
        // finds nothing to close.
        abandoned.swap(requests_);
        ready_.notify_all();
    }
    for (Request& request : abandoned) request.reply->close();
}

QVariantList failureReply(const std::exception_ptr& error) {
    return {errorText(error), errorTrace(error).join('\n')};
}

QVariantList replyTo(const NoteOperation& operation, const QVariantList& args) {
    try {
        // The result is wrapped as one element, so a result that is itself a two-item list is not
        // mistaken for a failure.
        return {handleSubMethod(operation, args)};
    } catch (...) {
        return failureReply(std::current_exception());
    }
}

void serve(const std::shared_ptr<RequestQueue>& queue, const std::function<void(const Request&)>& beforeEach) {
    while (std::optional<Request> request = queue->take()) {
        if (beforeEach) beforeEach(*request);
        request->reply->send(replyTo(request->operation, request->args));
    }
}

QVariant valueOfReply(const QVariantList& reply) {
    if (reply.isEmpty()) throw AssertionError(QStringLiteral("response null"));
    if (reply.size() == 2) throw RemoteError(reply[0].toString(), reply[1].toString());
    return reply.front();
}

}  // namespace iw::note::detail
