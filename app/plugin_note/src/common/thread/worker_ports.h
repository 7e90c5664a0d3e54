#pragma once
// The ports between a note window's UI thread and its worker threads. A request queue carries
// copied requests to one worker; a reply port carries one reply back and settles once: with
// the reply, or empty when it was closed first (a pause, a time-out, a retired worker).

#include <plugin_note/common/note_operation.h>

#include <QFuture>
#include <QPromise>
#include <QVariantList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace iw::note::detail {

class ReplyPort {
public:
    ReplyPort();
    ~ReplyPort() { close(); }  // a port dropped unanswered settles as closed
    QFuture<std::optional<QVariantList>> future() { return future_; }
    // False when the port was closed or answered already; the reply is then dropped.
    bool send(QVariantList reply);
    void close();

private:
    bool settle(std::optional<QVariantList> outcome);

    std::mutex mutex_;
    bool settled_ = false;
    QPromise<std::optional<QVariantList>> promise_;
    QFuture<std::optional<QVariantList>> future_;
};

struct Request {
    NoteOperation operation;
    QVariantList args;
    std::shared_ptr<ReplyPort> reply;
};

class RequestQueue {
public:
    // False (and the request's port closed) once the queue is cut.
    bool push(Request request);
    // Blocks for the next request; nothing once the queue is cut.
    std::optional<Request> take();
    // Ends the worker after its current call; waiting requests get their ports closed.
    void cut();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Request> requests_;
    bool cut_ = false;
};

// The reply of a failure: [error text, stack text].
QVariantList failureReply(const std::exception_ptr& error);

// Runs one operation: the reply [value], or [error text, stack text] when it throws.
QVariantList replyTo(const NoteOperation& operation, const QVariantList& args);

// The worker's loop: answers each request in arrival order until the queue is cut;
// beforeEach (a test seam, may be empty) sees each request first.
void serve(const std::shared_ptr<RequestQueue>& queue, const std::function<void(const Request&)>& beforeEach = {});

// Turns a reply into the result, or throws the remote error it carries.
QVariant valueOfReply(const QVariantList& reply);

}  // namespace iw::note::detail
