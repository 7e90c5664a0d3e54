// The knowledge sync's file digests, temporary folders and resumable download.

#include "knowledge_base/sync/core/file_client.h"
#include "knowledge_base/sync/core/file_util.h"

#include "knowledge_base/core/utils/log.h"

#include "lib_base/translation.h"
#include "sync_base/transfer/digests.h"
#include "sync_base/transfer/ranged_download.h"
#include "sync_base/utils/sync_errors.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base::file_util {
namespace {

using sync_base::ErrorCode;
using sync_base::SyncException;
using sync_base::SyncHttpException;

// mkpath runs on each call and succeeds if the folder already exists, so a cache folder cleared
// while the program runs is made again.
QString cacheFolder(const QString& name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/.cache_knowledge/") + name;
    QDir().mkpath(folder);
    return folder;
}

// Only an error that carries a 404 response becomes a SyncHttpException with a translated text.
// Errors without a response and other statuses are passed on as a plain HttpError.
std::exception_ptr classified(const http::HttpError& error) {
    if (error.response() && error.response()->statusCode == 404)
        return std::make_exception_ptr(SyncHttpException(404, std::nullopt, iw::tr(QStringLiteral("file_explorer_sync_failed_suffix"))));
    return std::make_exception_ptr(error);
}

// Outside the coroutine: GCC 12 cannot keep braced temporaries in a coroutine frame.
sync_base::RangedDownload rangedDownload(const QString& temporary, const QString& url) {
    return sync_base::RangedDownload{
        .tempPath = temporary,
        .url = url,
        .file = {.failure = [](const QString& path, const QString& reason) {
                     return std::make_exception_ptr(SyncException(ErrorCode::UNKNOWN, reason, path));
                 },
                 .log = [](const QString& line) { logd(line); }},
        .pastSize = [] { return std::make_exception_ptr(SyncException(ErrorCode::MD5_ERROR)); },
        .classify = &classified,
    };
}

}  // namespace

QCoro::Task<QString> getMd5(QString path) {
    // The digest is computed on a thread pool thread, and the coroutine is suspended meanwhile, so
    // a large file does not block the caller's thread.
    QFuture<std::optional<QString>> hashing = QtConcurrent::run(sync_base::fileMd5, path);
    const std::optional<QString> digest = co_await hashing;
    if (!digest || digest->isEmpty()) throw SyncException(ErrorCode::FILE_NOT_EXIST, std::nullopt, path);
    co_return *digest;
}

QString getUploadTempPath() { return cacheFolder(QStringLiteral("upload")); }

QString _getDownloadTempPath() { return cacheFolder(QStringLiteral("download")); }

// Only builds the path and creates no file. The name joins the digests of url and target, so the
// same pair gives the same temporary file at each attempt, which lets a download resume, while
// another target for the same url gets its own file.
QString createDownloadTempFile(const QString& target, const QString& url) {
    logd(QStringLiteral("createDownloadFile localPath:") + target + QStringLiteral("  ") + url);
    return _getDownloadTempPath() + u'/' + sync_base::md5OfCodeUnitLowBytes(url) + u'_' + sync_base::md5OfCodeUnitLowBytes(target);
}

// Downloads into the temporary file, checks status and digest there, and only then replaces
// target, so a failed transfer or check leaves an existing target untouched.
QCoro::Task<http::HttpResponse> downFile(QString target, QString url, std::optional<QString> md5) {
    const QString temporary = createDownloadTempFile(target, url);
    QCoro::Task<http::HttpResponse> downloading = sync_base::downloadRanged(fileClient(), rangedDownload(temporary, url));
    http::HttpResponse response = co_await std::move(downloading);
    if (response.statusCode != 200 && response.statusCode != 206) throw SyncHttpException(response.statusCode);
    // A missing or empty md5 skips the check, and the download is accepted on its status alone.
    if (md5 && !md5->isEmpty()) {
        QCoro::Task<QString> hashing = getMd5(temporary);
        if (co_await std::move(hashing) != *md5) {
            // The temporary name will be the same next time, so the bad bytes must go or the next
            // attempt would build on them.
            QFile::remove(temporary);
            throw SyncException(ErrorCode::MD5_ERROR);
        }
    }
    // QFile::rename does not overwrite, so the old file is removed first. If target did not exist,
    // the failed remove does not matter; if it cannot be removed, the rename fails and throws.
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) throw SyncException(ErrorCode::UNKNOWN, QStringLiteral("cannot move the download"), target);
    co_return response;
}

}  // namespace iw::knowledge_base::file_util
