#pragma once
// Watches one QNetworkReply: the connect limit runs until the connection shows life, the send
// limit between upload steps until the request is out, the receive limit between answer steps
// until the reply ends. A limit that passes, or the cancel token, aborts the reply and records
// why, so the caller can name the failure. nextActivity() lets a body reader wait until there is
// more to read or nothing more will come.

#include "http_client/http_error.h"
#include "http_client/http_request.h"
#include "core/clock.h"

#include <QNetworkReply>
#include <QObject>

#include <coroutine>
#include <memory>
#include <optional>

namespace iw::http {

class ReplyWatch final : public QObject {
    Q_OBJECT
public:
    ReplyWatch(QNetworkReply* reply, const HttpRequest& request, bool hasBody);
    ~ReplyWatch() override;

    // Why the reply was aborted, if it was.
    const std::optional<HttpErrorKind>& abortReason() const { return abortReason_; }
    const QString& abortMessage() const { return abortMessage_; }

    // Awaited by a reader of a streamed body: resumes on a later loop turn, after the reply's
    // next readyRead or finished. One reader at a time; a reply that finished raises nothing
    // more, so the reader checks bytesAvailable and isFinished before it waits. (A queued
    // signal awaited in a loop could be delivered twice and resume a finished wait.)
    auto nextActivity() {
        struct Awaiter {
            ReplyWatch& watch;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> reader) noexcept { watch.reader_ = reader; }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    void onConnected();
    void onUploadProgress(qint64 sent, qint64 total);
    void onRequestSent();
    void onAnswerActivity();
    void abort(HttpErrorKind kind, const QString& message);
    void onActivity();
    std::unique_ptr<Timer> makeLimit(std::chrono::milliseconds limit, HttpErrorKind kind, const QString& what);
    static void arm(Timer* timer, std::chrono::milliseconds limit);

    QNetworkReply* reply_;
    HttpRequest request_;
    bool hasBody_;
    bool connected_ = false;
    bool sent_ = false;
    std::unique_ptr<Timer> connectLimit_;
    std::unique_ptr<Timer> sendLimit_;
    std::unique_ptr<Timer> receiveLimit_;
    int cancelSubscription_ = -1;
    std::coroutine_handle<> reader_;
    bool readerResumeQueued_ = false;
    std::optional<HttpErrorKind> abortReason_;
    QString abortMessage_;
};

}  // namespace iw::http
