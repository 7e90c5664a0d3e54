/*
 * Offers a plain and a resumable multipart upload on top of the shared OssClient. Both decode the
 * credentials, set the server time, follow the task through an OssTaskWatch and tie a cancel token
 * to it. The plain one reports its outcome as an HTTP-like response, while the multipart one
 * throws OssUploadError on failure. The multipart one also looks for a stored record first and
 * goes on from it when it can.
 */
#include "oss_client/oss_upload.h"

#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/app_config.h"
#include "lib_base/guarded_context.h"
#include "oss_client/date_util.h"
#include "oss_client/oss_client.h"
#include "oss_client/oss_task_watch.h"
#include "oss_client/oss_util.h"

#include <QFileInfo>

#include <map>
#include <memory>

namespace iw {
namespace {

using oss::OssClient;
using oss::OssResult;
using oss::OssResultState;

std::map<QString, CredentialDecoder>& decoders() {
    // The function-local static is built at the first call, so a decoder can be registered during
    // static initialisation of another source file without depending on the order.
    static std::map<QString, CredentialDecoder> table = {
        {QStringLiteral("identity"), [](const QString& text) { return text; }}};
    return table;
}

QString withoutFirst(QString text, const QString& part) {
    // The part is removed wherever it first occurs, not just at the start; a text without it comes
    // back unchanged.
    const qsizetype at = text.indexOf(part);
    if (at >= 0) text.remove(at, part.size());
    return text;
}

OssResult cancelled(const QString& taskId) { return OssResult::failure(taskId, oss::taskCancelledText); }

http::HttpResponse responseOf(const OssResult& result) {
    http::HttpResponse response;
    // Whatever is not a success becomes status 500, a cancel included; the message tells the cases
    // apart.
    const bool stored = result.state == OssResultState::success;
    response.statusCode = stored ? 200 : 500;
    response.statusMessage = result.msg.value_or(QString());
    return response;
}

// Logs each event and hands progress steps with both counts to the caller.
std::function<void(const OssResult&)> forwardProgress(http::ProgressCallback progressCallback) {
    return [progressCallback = std::move(progressCallback)](const OssResult& event) {
        ALog(event.text());
        if (event.state == OssResultState::uploading && event.count && event.total && progressCallback)
            progressCallback(*event.count, *event.total);
    };
}

// The stored record of the key; a value that is not a record is removed, so the upload starts
// afresh instead of failing for ever.
std::optional<oss::OssPartInfo> storedRecord(const QString& uploadKey) {
    try {
        return oss::OssUtil::getPartInfo(uploadKey);
    } catch (const oss::OssRecordError& error) {
        ALog(QStringLiteral("unreadable upload record removed: ") + QString::fromUtf8(error.what()), ALogMode::warning);
        oss::OssUtil::keyStoreRemove(uploadKey);
        return std::nullopt;
    }
}

}  // namespace

// Registering a name again replaces its decoder, and that holds for the built-in "identity" too.
void registerCredentialDecoder(const QString& name, CredentialDecoder decoder) { decoders()[name] = std::move(decoder); }

QString decrypt(const QString& text) {
    // The name is looked up at each call, so the decoder has to be registered before the first
    // upload that uses it, not before the configuration is read.
    const QString name = AppConfig::text(config_keys::ossCredentialDecoder);
    const auto decoder = decoders().find(name);
    if (decoder == decoders().end()) throw ConfigError(QStringLiteral("no credential decoder named ") + name);
    return decoder->second(text);
}

OssUploadError::OssUploadError(OssResult result)
    : IwError(result.msg.value_or(QStringLiteral("upload failed"))), result_(std::move(result)) {}

oss::OssCredentials _ossClient(const QString& accessKeyId, const QString& accessKeySecret,
                               const std::optional<QString>& serverTime) {
    oss::OssCredentials credentials{decrypt(accessKeyId), decrypt(accessKeySecret), QString()};
    // The time offset is shared state of DateUtil, not part of the credentials: each call here
    // replaces it for later request dates, and an empty server time sets it back to zero.
    oss::DateUtil::setCurrentServerTime(serverTime);
    return credentials;
}

oss::OssConfig _ossConfig(const QString& bucketName, const QString& endpoint) {
    QString host = withoutFirst(withoutFirst(endpoint, QStringLiteral("https://")), QStringLiteral("http://"));
    return oss::OssConfig(bucketName, withoutFirst(host, bucketName + QLatin1Char('.')));
}

QCoro::Task<http::HttpResponse> ossUpload(QString bucketName, QString endpoint, QString accessKeyId,
                                          QString accessKeySecret, QString objectKey, QString filePath,
                                          http::CancelToken cancelToken, std::optional<QString> serverTime,
                                          http::ProgressCallback progressCallback) {
    ALog(QStringLiteral("ossUpload"));
    // Checked before the credentials are decoded, so a call that is already cancelled leaves the
    // shared server time alone and sends nothing.
    if (cancelToken.isCancelled()) {
        const OssResult result = cancelled(objectKey);
        ALog(result.text());
        co_return responseOf(result);
    }
    const oss::OssCredentials credentials = _ossClient(accessKeyId, accessKeySecret, serverTime);
    const oss::OssConfig config = _ossConfig(bucketName, endpoint);

    oss::OssTaskWatch watch(objectKey, forwardProgress(std::move(progressCallback)));
    // The upload registers its task token before it first waits, so a cancel from here on
    // reaches its request.
    const int cancelSubscription = cancelToken.subscribe([&watch, objectKey] {
        // Ending the watch first drops its subscription, so events the cancelled request still
        // reports no longer reach the progress callback.
        watch.finish(cancelled(objectKey));
        OssClient::instance().cancelTask(objectKey);
    });
    // The object key is passed twice because it also serves as the task id, the one that the watch
    // listens to and the cancel names.
    const OssResult result = co_await OssClient::instance().upload(config, credentials, filePath, objectKey, objectKey);
    cancelToken.unsubscribe(cancelSubscription);
    ALog(result.text());
    co_return responseOf(result);
}

QCoro::Task<std::optional<QString>> ossUploadMultipart(QString bucketName, QString endpoint, QString accessKeyId,
                                                       QString accessKeySecret, QString objectKey, QString filePath,
                                                       http::CancelToken cancelToken,
                                                       http::ProgressCallback progressCallback,
                                                       std::optional<QString> serverTime, QString uploadKey) {
    // Unlike ossUpload(), which answers with a response, this call reports an early cancel by
    // throwing.
    if (cancelToken.isCancelled()) throw OssUploadError(cancelled(uploadKey));
    const oss::OssCredentials credentials = _ossClient(accessKeyId, accessKeySecret, serverTime);
    std::optional<oss::OssPartInfo> record = storedRecord(uploadKey);
    if (record) ALog(QStringLiteral("resumeInfo=") + record->text());

    // The loop runs at most twice: the second pass is reached only after a resumed upload, and by
    // then the record is gone, so that pass cannot ask for a third.
    for (;;) {
        // A record whose source file has disappeared cannot be resumed; the call then starts a
        // fresh upload from filePath.
        const bool resuming = record && QFileInfo(record->filePath).isFile();
        ALog(QStringLiteral("listen ======"));
        // The watch must listen before the operation starts, or early events would be lost. The
        // progress callback is copied, not moved, because a second pass needs it again.
        auto watch = std::make_unique<oss::OssTaskWatch>(uploadKey, forwardProgress(progressCallback));
        oss::OssTaskWatch* waiting = watch.get();
        // The call ends with the cancel itself, whatever the cancelled request reports after.
        const int cancelSubscription = cancelToken.subscribe([waiting, uploadKey] {
            // The cancelled result is stored before the request is stopped; finish() keeps the
            // first result, so a failure caused by the stopping cannot replace it.
            waiting->finish(cancelled(uploadKey));
            OssClient::instance().cancelTask(uploadKey);
        });
        // The operation runs on by itself; the watch ends the wait at its final event or at
        // the cancel, whichever comes first.
        if (resuming) startDetached(OssClient::instance().uploadPartInfo(*record, uploadKey, credentials));
        else startDetached(OssClient::instance().uploadMultipart(_ossConfig(bucketName, endpoint), credentials, filePath, uploadKey, objectKey));
        const OssResult result = co_await watch->finalResult();
        cancelToken.unsubscribe(cancelSubscription);

        // A resumed upload answers with the path held in its record, which is where the object
        // went even if this call named another key. An empty answer means a fresh upload to
        // objectKey.
        if (result.state == OssResultState::success) co_return resuming ? std::optional<QString>(record->objectPath) : std::nullopt;
        if (resuming && oss::isNoSuchUpload(result)) {
            // The store no longer knows the stored upload: start once afresh within this call.
            ALog(QStringLiteral("stored upload unknown to the store, starting afresh"));
            // Both the stored record and the local copy have to go: the local one decides the next
            // pass, the stored one would otherwise mislead a later call.
            oss::OssUtil::keyStoreRemove(uploadKey);
            record.reset();
            continue;
        }
        throw OssUploadError(result);
    }
}

}  // namespace iw
