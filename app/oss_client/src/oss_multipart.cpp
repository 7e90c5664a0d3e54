// The multipart upload: initiate, send the parts one at a time from byte ranges of the file,
// store the record after each part, merge.

#include "oss_client/oss_client.h"

#include "oss_client/file_range_device.h"
#include "lib_base/guarded_context.h"
#include "store_xml.h"
#include "oss_client/mime_types.h"
#include "oss_client/oss_http.h"
#include "oss_client/oss_util.h"
#include "oss_digest.h"
#include "oss_log.h"
#include "progress_throttle.h"
#include "signed_request.h"

#include <QFileInfo>

#include <memory>

namespace iw::oss {
namespace {

const QString fileMissingText = QStringLiteral("文件不存在");

QString answerText(const http::HttpResponse& response) {
    const auto* text = std::get_if<QString>(&response.data);
    return text ? *text : QString();
}

OssResult progressEvent(const QString& uploadKey, qint64 count, qint64 total) {
    return OssResult{uploadKey, OssResultState::uploading, {}, {}, count, total, {}, {}};
}

// Sends one part from its byte range. Returns the store's ETag, or nothing when the store
// accepted the part without one; throws for a failed request.
QCoro::Task<std::optional<QString>> sendPart(OssPartInfo record, OssPart part, OssCredentials credentials,
                                             http::CancelToken token, std::function<void(const OssResult&)> report,
                                             QString uploadKey) {
    FileRangeDevice body(record.filePath, part.partRangeStart, part.partRangeLength);
    if (!body.openRange()) throw IwError(QStringLiteral("cannot read %1: %2").arg(record.filePath, body.errorString()));

    const std::unique_ptr<http::HttpClient> client = OssHttp::createClient();
    const QString subResource = QStringLiteral("partNumber=%1&uploadId=%2").arg(part.partNumber).arg(record.uploadId);
    http::HttpRequest request = signedRequest(*client, QStringLiteral("PUT"), OssConfig(record.bucket, record.endpoint),
                                              credentials, record.objectPath, subResource,
                                              {{QStringLiteral("Content-Length"), QString::number(part.partRangeLength)},
                                               {QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream")}});
    request.body = http::StreamBody{&body, part.partRangeLength};
    request.cancelToken = std::move(token);
    auto throttle = std::make_shared<ProgressThrottle>();
    request.onSendProgress = [report = std::move(report), throttle, uploadKey, done = record.progress,
                              total = record.total, length = part.partRangeLength](qint64 sent, qint64) {
        // The part's last bytes always count, so the record's progress is reported whole.
        if (sent < length && !throttle->due()) return;
        report(progressEvent(uploadKey, done + sent, total));
    };

    const http::HttpResponse response = co_await client->send(std::move(request));
    const QString etag = response.header("ETag");
    if (etag.isEmpty()) co_return std::nullopt;
    co_return etag;
}

}  // namespace

QCoro::Task<> OssClient::uploadMultipart(OssConfig config, OssCredentials credentials, QString filePath,
                                         QString uploadKey, QString objectKey) {
    const TaskTicket ticket = startTask(uploadKey);
    const QString key = config.directory + objectKey;
    const QFileInfo file(filePath);
    if (!file.isFile() || file.size() == 0) {
        endTask(ticket);
        send(OssResult::failure(uploadKey, fileMissingText));
        co_return;
    }
    const qint64 size = file.size();

    QString uploadId;
    std::exception_ptr failure;
    try {
        const std::unique_ptr<http::HttpClient> client = OssHttp::createClient();
        http::HttpRequest request = signedRequest(*client, QStringLiteral("POST"), config, credentials, key,
                                                  QStringLiteral("uploads"),
                                                  {{QStringLiteral("Content-Type"), mimeTypeOf(filePath)}});
        request.cancelToken = ticket.token;
        const http::HttpResponse response = co_await client->send(std::move(request));
        uploadId = xmlElementText(answerText(response), QStringLiteral("UploadId"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        endTask(ticket);
        send(OssResult::failure(uploadKey, QStringLiteral("分片失败") + errorText(failure) + QStringLiteral(",请检查鉴权信息与网络"),
                                failure));
        co_return;
    }
    if (uploadId.isEmpty()) {
        endTask(ticket);
        send(OssResult::failure(uploadKey, QStringLiteral("分片uploadId为空")));
        co_return;
    }
    OssResult initiated{uploadKey, OssResultState::uploading, {}, QStringLiteral("分片成功"), {}, {}, {}, {}};
    send(initiated);

    OssPartInfo record{config.bucket, config.endpoint, config.baseAddress(), key, filePath, uploadId, 0, size,
                       OssUtil::calculateParts(size), std::nullopt};
    co_await sendPartsAndMerge(std::move(record), uploadKey, std::move(credentials), ticket);
}

QCoro::Task<> OssClient::uploadPartInfo(OssPartInfo record, QString uploadKey, OssCredentials credentials) {
    const TaskTicket ticket = startTask(uploadKey);
    if (!QFileInfo(record.filePath).isFile()) {
        endTask(ticket);
        send(OssResult::failure(uploadKey, fileMissingText, {}, record));
        co_return;
    }
    co_await sendPartsAndMerge(std::move(record), uploadKey, std::move(credentials), ticket);
}

std::optional<OssPartInfo> OssClient::resumeUpload(const QString& uploadKey, const OssCredentials& credentials) {
    std::optional<OssPartInfo> record = OssUtil::getPartInfo(uploadKey);
    if (!record) {
        send(OssResult::failure(uploadKey, QStringLiteral("本地数据不存在,请重新上传")));
        return std::nullopt;
    }
    startDetached(uploadPartInfo(*record, uploadKey, credentials));
    return record;
}

QCoro::Task<> OssClient::sendPartsAndMerge(OssPartInfo record, QString uploadKey, OssCredentials credentials,
                                           TaskTicket ticket) {
    const auto report = [this](const OssResult& event) { send(event); };
    for (OssPart& part : record.parts) {
        if (part.partETag) continue;
        std::optional<QString> etag;
        std::exception_ptr failure;
        try {
            etag = co_await sendPart(record, part, credentials, ticket.token, report, uploadKey);
            if (etag) {
                part.partETag = etag;
                record.progress += part.partRangeLength;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Stored after every attempt, so a later call resends at most this part.
        try {
            OssUtil::keyStoreSave(uploadKey, record);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        if (failure || !etag) {
            endTask(ticket);
            send(failure ? OssResult::failure(uploadKey, errorText(failure), failure, record)
                         : OssResult::failure(uploadKey, QStringLiteral("上传失败"), {}, record));
            co_return;
        }
    }
    endTask(ticket);
    co_await mergeCommit(std::move(uploadKey), std::move(record), std::move(credentials));
}

QCoro::Task<> OssClient::mergeCommit(QString uploadKey, OssPartInfo record, OssCredentials credentials) {
    std::exception_ptr failure;
    try {
        const QByteArray body = mergeBody(record.parts);
        const std::unique_ptr<http::HttpClient> client = OssHttp::createClient();
        http::HttpRequest request = signedRequest(*client, QStringLiteral("POST"), OssConfig(record.bucket, record.endpoint),
                                                  credentials, record.objectPath,
                                                  QStringLiteral("uploadId=") + record.uploadId,
                                                  {{QStringLiteral("content-length"), QString::number(body.size())},
                                                   {QStringLiteral("content-type"), QStringLiteral("application/xml")},
                                                   {QStringLiteral("content-md5"), md5Base64(body)}});
        request.body = body;
        co_await client->send(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The record stays as stored after the last part, for a later call to merge again.
        QString reason = errorText(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const http::HttpError& error) {
            if (error.kind() == http::HttpErrorKind::badResponse) reason = QStringLiteral("合并上传失败");
        } catch (...) {
        }
        send(OssResult::failure(uploadKey, reason, failure, record));
        co_return;
    }

    const QString base = record.domain.value_or(OssConfig(record.bucket, record.endpoint).baseAddress());
    const QString url = OssUtil::addSuffix(base + QLatin1Char('/') + record.objectPath, record.fileNameSuffix);
    try {
        OssUtil::keyStoreRemove(uploadKey);
    } catch (const std::exception& error) {
        // The object is complete; a record left behind only makes a later call merge again.
        ossLog(QStringLiteral("cannot remove the upload record: ") + QString::fromUtf8(error.what()));
    }
    OssResult done{uploadKey, OssResultState::success, url, {}, record.progress, record.total, {}, {}};
    send(done);
}

}  // namespace iw::oss
