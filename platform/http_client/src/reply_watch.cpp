#include "reply_watch.h"

namespace iw::http {

namespace {
QString limitText(std::chrono::milliseconds limit) {
    return QString::number(static_cast<double>(limit.count()) / 1000.0) + QStringLiteral(" s");
}
}  // namespace

ReplyWatch::ReplyWatch(QNetworkReply* reply, const HttpRequest& request, bool hasBody)
    : reply_(reply), request_(request), hasBody_(hasBody) {
    connectLimit_ = makeLimit(request.connectTimeout, HttpErrorKind::connectionTimeout,
                              QStringLiteral("The connection took longer than "));
    sendLimit_ = makeLimit(request.sendTimeout, HttpErrorKind::sendTimeout,
                           QStringLiteral("Sending the request took longer than "));
    receiveLimit_ = makeLimit(request.receiveTimeout, HttpErrorKind::receiveTimeout,
                              QStringLiteral("Receiving the answer took longer than "));
    arm(connectLimit_.get(), request.connectTimeout);

    connect(reply, &QNetworkReply::uploadProgress, this, &ReplyWatch::onUploadProgress);
    connect(reply, &QNetworkReply::requestSent, this, &ReplyWatch::onRequestSent);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::onAnswerActivity);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        onAnswerActivity();
        if (request_.onReceiveProgress) request_.onReceiveProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        connectLimit_->stop();
        sendLimit_->stop();
        receiveLimit_->stop();
        onActivity();
    });
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::onActivity);

    cancelSubscription_ =
        request_.cancelToken.subscribe([this] { abort(HttpErrorKind::cancel, request_.cancelToken.reason()); });
}

ReplyWatch::~ReplyWatch() { request_.cancelToken.unsubscribe(cancelSubscription_); }

std::unique_ptr<Timer> ReplyWatch::makeLimit(std::chrono::milliseconds limit, HttpErrorKind kind, const QString& what) {
    std::unique_ptr<Timer> timer = clock().createTimer();
    connect(timer.get(), &Timer::timeout, this, [this, kind, message = what + limitText(limit) + QLatin1Char('.')] {
        abort(kind, message);
    });
    return timer;
}

void ReplyWatch::arm(Timer* timer, std::chrono::milliseconds limit) {
    if (limit.count() > 0) timer->start(limit);
}

void ReplyWatch::onConnected() {
    if (connected_) return;
    connected_ = true;
    connectLimit_->stop();
    if (hasBody_ && !sent_) arm(sendLimit_.get(), request_.sendTimeout);
}

void ReplyWatch::onUploadProgress(qint64 sent, qint64 total) {
    if (sent == 0 && total == 0) return;  // Qt's report at the end of a transfer carries nothing
    if (sent > 0) onConnected();
    if (request_.onSendProgress) request_.onSendProgress(sent, total);
    if (sent_) return;
    if (total > 0 && sent >= total) onRequestSent();
    else if (connected_) arm(sendLimit_.get(), request_.sendTimeout);
}

void ReplyWatch::onRequestSent() {
    onConnected();
    if (sent_) return;
    sent_ = true;
    sendLimit_->stop();
    arm(receiveLimit_.get(), request_.receiveTimeout);
    if (!hasBody_ && request_.onSendProgress) request_.onSendProgress(0, 0);
}

void ReplyWatch::onAnswerActivity() {
    onRequestSent();
    arm(receiveLimit_.get(), request_.receiveTimeout);
}

void ReplyWatch::onActivity() {
    if (!reader_ || readerResumeQueued_) return;
    readerResumeQueued_ = true;
    // Queued: never inside the reply's signal (see transfer.cpp). Dropped with the watch.
    QMetaObject::invokeMethod(
        this,
        [this] {
            readerResumeQueued_ = false;
            std::exchange(reader_, {}).resume();
        },
        Qt::QueuedConnection);
}

void ReplyWatch::abort(HttpErrorKind kind, const QString& message) {
    if (abortReason_ || reply_->isFinished()) return;
    abortReason_ = kind;
    abortMessage_ = message;
    reply_->abort();
}

}  // namespace iw::http
