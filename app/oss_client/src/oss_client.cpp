// The client's channels and task tokens, and the single upload.

#include "oss_client/oss_client.h"

#include "oss_client/mime_types.h"
#include "oss_client/oss_http.h"
#include "oss_digest.h"
#include "oss_log.h"
#include "progress_throttle.h"
#include "signed_request.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace iw::oss {
namespace {

const QString fileMissingText = QStringLiteral("文件不存在");

}  // namespace

OssClient& OssClient::instance() {
    static OssClient client;
    return client;
}

void OssClient::setLogSink(LogLineSink sink) { setOssLogSink(std::move(sink)); }

int OssClient::listen(const QString& taskId, Listener listener) {
    const int subscription = nextSubscription_++;
    channels_[taskId].emplace(subscription, std::move(listener));
    return subscription;
}

void OssClient::stopListening(const QString& taskId, int subscription) {
    const auto channel = channels_.find(taskId);
    if (channel == channels_.end()) return;
    channel->second.erase(subscription);
    if (channel->second.empty()) channels_.erase(channel);
}

void OssClient::send(const OssResult& event) {
    const auto channel = channels_.find(event.id);
    if (channel == channels_.end()) return;
    // A listener may stop listening (or start a task) while it is told.
    const std::map<int, Listener> listeners = channel->second;
    for (const auto& [subscription, listener] : listeners) listener(event);
}

OssClient::TaskTicket OssClient::startTask(const QString& taskId) {
    TaskTicket ticket{taskId, ++nextSerial_, http::CancelToken()};
    tasks_[taskId] = ticket;
    return ticket;
}

void OssClient::endTask(const TaskTicket& ticket) {
    const auto task = tasks_.find(ticket.taskId);
    if (task != tasks_.end() && task->second.serial == ticket.serial) tasks_.erase(task);
}

void OssClient::cancelTask(const QString& taskId) {
    const auto task = tasks_.find(taskId);
    if (task == tasks_.end()) return;
    http::CancelToken token = task->second.token;
    tasks_.erase(task);
    token.cancel(taskCancelledText);
}

QCoro::Task<OssResult> OssClient::upload(OssConfig config, OssCredentials credentials, QString filePath, QString taskId,
                                         QString objectKey) {
    const QString key = config.directory + objectKey;
    const TaskTicket ticket = startTask(taskId);
    try {
        if (!QFileInfo(filePath).isFile()) {
            endTask(ticket);
            co_return OssResult::failure(taskId, fileMissingText);
        }
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw IwError(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
        const qint64 length = file.size();
        const QString contentMd5 = md5Base64(file);
        if (!file.seek(0)) throw IwError(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));

        const std::unique_ptr<http::HttpClient> client = OssHttp::createClient();
        http::HttpRequest request = signedRequest(*client, QStringLiteral("PUT"), config, credentials, key, {},
                                                  {{QStringLiteral("Content-Type"), mimeTypeOf(filePath)},
                                                   {QStringLiteral("Content-Length"), QString::number(length)},
                                                   {QStringLiteral("Content-MD5"), contentMd5}});
        request.body = http::StreamBody{&file, length};
        request.cancelToken = ticket.token;
        const QString url = config.baseAddress() + QLatin1Char('/') + key;
        auto throttle = std::make_shared<ProgressThrottle>();
        request.onSendProgress = [this, taskId, url, throttle](qint64 sent, qint64 total) {
            OssResult event{taskId, OssResultState::uploading, {}, {}, sent, total, {}, {}};
            if (sent == total) {
                event.state = OssResultState::success;
                event.url = url;
            } else if (!throttle->due()) {
                return;
            }
            send(event);
        };

        co_await client->send(std::move(request));
        endTask(ticket);
        OssResult result{taskId, OssResultState::success, url, {}, {}, {}, {}, {}};
        co_return result;
    } catch (...) {
        endTask(ticket);
        co_return OssResult::failure(taskId, errorText(std::current_exception()), std::current_exception());
    }
}

}  // namespace iw::oss
