// The knowledge sync's uploads of a handwriting file: the upload copy and the three stores.

#include "knowledge_base/sync/core/file_client.h"
#include "knowledge_base/sync/core/file_util.h"

#include "knowledge_base/core/utils/log.h"

#include "lib_base/translation.h"
#include "oss_client/oss_upload.h"
#include "sync_base/transfer/digests.h"
#include "sync_base/transfer/private_cloud_upload.h"
#include "sync_base/transfer/s3_put.h"
#include "sync_base/utils/sync_errors.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {
namespace file_util {

using sync_base::ErrorCode;
using sync_base::SyncException;

QCoro::Task<QString> copyToTemp(QString file, QString md5) {
    // The name combines md5 with a digest of the source path, so equal files at two paths get
    // separate copies.
    const QString copy = getUploadTempPath() + u'/' + md5 + sync_base::md5OfCodeUnitLowBytes(file);
    QFuture<bool> copying = QtConcurrent::run([file, copy] {
        // QFile::copy refuses to overwrite, so a copy left by an earlier upload has to be removed
        // first. The lambda holds its own strings because it runs on a pool thread.
        QFile::remove(copy);
        return QFile::copy(file, copy);
    });
    if (!co_await copying) throw SyncException(ErrorCode::UNKNOWN, QStringLiteral("cannot copy the file for its upload"), file);
    co_return copy;
}

QCoro::Task<http::HttpResponse> uploadAmazon(QString url, std::optional<QString> authorization, std::optional<QString> amzDate,
                                             QString file, http::CancelToken cancelToken) {
    // The request is given a pointer to this file, which therefore has to stay open and alive
    // until the transfer ends.
    QFile body(file);
    if (!body.open(QIODevice::ReadOnly)) throw SyncException(ErrorCode::FILE_NOT_EXIST, body.errorString(), file);
    http::HttpRequest request = sync_base::s3PutRequest(fileClient(), url, authorization, amzDate, &body, body.size());
    request.cancelToken = std::move(cancelToken);
    QCoro::Task<http::HttpResponse> sending = fileClient().send(std::move(request));
    // Awaited here instead of returning the task, since returning early would end this coroutine
    // and close body during the transfer.
    co_return co_await std::move(sending);
}

// An ordinary function, not a coroutine: it passes its arguments on and returns the task of
// ossUpload, so no local object has to outlive the call.
QCoro::Task<http::HttpResponse> uploadToAli(QString bucketName, QString endpoint, QString accessKeyId, QString accessKeySecret,
                                            QString objectName, QString file, http::CancelToken cancelToken, std::optional<QString> serverTime) {
    return ossUpload(std::move(bucketName), std::move(endpoint), std::move(accessKeyId), std::move(accessKeySecret), std::move(objectName),
                     std::move(file), std::move(cancelToken), std::move(serverTime));
}

}  // namespace file_util

namespace {

// Collects the upload's inputs and its two callbacks. A refusal is reported as a SyncHttpException
// with code -1 and a translated text asking for a retry.
sync_base::PrivateCloudForm formOf(const QString& url, const QString& file, const QString& fileName) {
    return sync_base::PrivateCloudForm{
        .url = url,
        .file = file,
        .fileName = fileName,
        .refused =
            [] {
                return std::make_exception_ptr(
                    sync_base::SyncHttpException(-1, std::nullopt, iw::tr(QStringLiteral("file_explorer_sync_please_retry"))));
            },
        .log = [](const QString& line) { logd(line); },
    };
}

}  // namespace

// Returns the upload's task unchanged, so its response or exception reaches whoever awaits it.
QCoro::Task<http::HttpResponse> PrivateCloud::uploadFile(QString url, QString file, QString fileName) {
    return sync_base::privateCloudFormUpload(fileClient(), formOf(url, file, fileName));
}

}  // namespace iw::knowledge_base
