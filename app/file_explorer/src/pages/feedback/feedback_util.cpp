/*
 * Uploads one file in three steps: it applies to the server for upload details, sends the bytes to
 * storage and reports the upload as finished. uploadFileWithNormal runs them in that order, and
 * usesDirectUpload decides whether the bytes go as a plain PUT or through ossUpload. A failed step
 * throws, so the finish report is sent only for a file that storage accepted. One cancel token
 * serves all the steps.
 */
#include "file_explorer/pages/feedback/feedback_util.h"

#include "assistant/model/net/log_upload_auth.h"
#include "assistant/model/net/net_exception.h"
#include "assistant/model/net/rest_client.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/app_config.h"
#include "lib_base/base_http_manager.h"
#include "lib_base/server_addresses.h"
#include "lib_base/translation.h"
#include "oss_client/oss_upload.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

namespace iw::file_explorer::feedback_util {
namespace {

using assistant::NetClient;
using assistant::NetException;
using assistant::UploadLogFileApplyResponse;

constexpr std::chrono::seconds kTransferLimit{120};

// Treats a missing and an empty value alike and names the field in the error. It is asked only for
// the fields the chosen route needs, so the other route's fields may be absent.
QString required(const std::optional<QString>& value, const char* field) {
    if (!value || value->isEmpty()) throw IwError(QStringLiteral("log upload: no ") + QLatin1String(field));
    return *value;
}

template <class Answer>
void throwUnlessSuccess(const Answer& answer) {
    // An answer without a success value fails as well; the server's code and message travel in the
    // exception.
    if (answer.success != true) throw NetException(answer.errorCode, answer.errorMsg);
}

}  // namespace

// Makes the client at the first call and hands out the same one from then on. It is deleted while
// the application object shuts down, so the reference must not be used after that.
http::HttpClient& downloadClient() {
    static http::HttpClient* client = [] {
        http::HttpOptions options = base_http_manager::getOptions(QString());
        options.contentType.clear();
        // All three limits become 120 seconds, which leaves time for large zips on slow lines.
        options.connectTimeout = options.sendTimeout = options.receiveTimeout = kTransferLimit;
        options.responseType = http::ResponseType::plain;
        auto* made = new http::HttpClient(options);
        // The proxy sources are read anew whenever the resolver is called, so a changed proxy
        // setting does not need a new client.
        made->setProxyResolver([](const QUrl& address) {
            return base_http_manager::_getProxyForUrl(address, base_http_manager::processProxySources());
        });
        // Its network manager must go before the application object does.
        qAddPostRoutine([] { delete client; });
        return made;
    }();
    return *client;
}

// Compares the whole text, so an address that differs only by a closing slash counts as another
// server and takes the ossUpload route.
bool usesDirectUpload() {
    const QString address = F::publicBaseUrl();
    return address == AppConfig::text("api.prodComUrl") || address == AppConfig::text("api.testComUrl");
}

// Returns the answer together with the response's Date header, which ossUpload later receives as
// the server's time. The signature is built from equipmentNo, so the same value has to be sent
// with it.
QCoro::Task<ApplyAnswer> _uploadFileApply(QString logName, QString equipmentNo, http::CancelToken cancelToken) {
    const auto [signature, timestamp] = assistant::LogUploadAuth::buildHeaders(equipmentNo);
    auto pending = NetClient::_getInstance().client.uploadLogApply(F::publicBaseUrl(), equipmentNo, logName, signature, timestamp,
                                                                   cancelToken);
    const auto [answer, raw] = co_await std::move(pending);
    co_return ApplyAnswer{answer, raw.header("Date")};
}

QCoro::Task<> _uploadFileAmz(QString url, QString authorization, QString amzDate, QString file, http::CancelToken cancelToken) {
    // The request only points at this file object, so it has to stay in the coroutine's frame
    // until the response is in.
    QFile body(file);
    if (!body.open(QIODevice::ReadOnly)) throw IwError(QStringLiteral("log upload: cannot read ") + file);
    http::HttpRequest request = downloadClient().prepare(QStringLiteral("PUT"), url);
    request.setHeader(QStringLiteral("Authorization"), authorization);
    // The date is part of what the authorization signs, so it goes back just as the server gave
    // it.
    request.setHeader(QStringLiteral("x-amz-date"), amzDate);
    // Tells the storage that the content is not covered by the signature, so the file need not be
    // read once more for a hash.
    request.setHeader(QStringLiteral("x-amz-content-sha256"), QStringLiteral("UNSIGNED-PAYLOAD"));
    request.setHeader(QStringLiteral("Content-Length"), QString::number(body.size()));
    request.body = http::StreamBody{&body, body.size()};
    request.cancelToken = cancelToken;
    auto pending = downloadClient().send(std::move(request));
    const http::HttpResponse response = co_await std::move(pending);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw IwError(QStringLiteral("log upload: status ") + QString::number(response.statusCode));
}

QCoro::Task<> uploadFileFinish(QString logName, QString firmwareVersion, QString equipmentNo, http::CancelToken cancelToken) {
    auto pending = NetClient::_getInstance().client.uploadLogFinish(F::publicBaseUrl(), logName, firmwareVersion, equipmentNo,
                                                                    cancelToken);
    const assistant::BaseHttpResponse<> answer = co_await std::move(pending);
    throwUnlessSuccess(answer);
}

// Both the application and the finish report carry the same logName and equipmentNo. Parameters
// are copies, since they are used after several waits.
QCoro::Task<> uploadFileWithNormal(QString logName, QString path, QString firmwareVersion, QString equipmentNo,
                                   http::CancelToken cancelToken) {
    auto applying = _uploadFileApply(logName, equipmentNo, cancelToken);
    const ApplyAnswer applied = co_await std::move(applying);
    const UploadLogFileApplyResponse& answer = applied.body;
    throwUnlessSuccess(answer);
    const QString url = required(answer.url, "url");
    ALog(QStringLiteral("innerName:") + url.mid(url.lastIndexOf(QLatin1Char('/')) + 1));
    if (usesDirectUpload()) {
        auto putting = _uploadFileAmz(url, required(answer.authorization, "authorization"), required(answer.xamzDate, "xamzDate"),
                                      path, cancelToken);
        co_await std::move(putting);
    } else {
        // The required calls run before ossUpload starts, so a missing field throws before a byte
        // is sent.
        auto storing = ossUpload(required(answer.bucketName, "bucketName"), required(answer.endpoint, "endpoint"),
                                 required(answer.accessKeyId, "accessKeyId"), required(answer.accessKeySecret, "accessKeySecret"),
                                 required(answer.innerName, "innerName"), path, cancelToken, applied.serverDate);
        const http::HttpResponse stored = co_await std::move(storing);
        // Only 200 passes here, while the direct PUT accepts any status from 200 to 299.
        if (stored.statusCode != 200)
            throw NetException(QString::number(stored.statusCode), iw::tr(QStringLiteral("file_explorer_sync_please_retry")));
    }
    auto finishing = uploadFileFinish(logName, firmwareVersion, equipmentNo, cancelToken);
    co_await std::move(finishing);
}

}  // namespace iw::file_explorer::feedback_util
