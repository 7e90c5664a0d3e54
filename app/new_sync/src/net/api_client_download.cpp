// ApiClient::downFile: one resumable download into a temporary file of the download cache.

#include "new_sync/net/api_client.h"

#include "lib_base/alog.h"
#include "lib_base/server_addresses.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/translation.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/file_client.h"
#include "sync_base/transfer/process_upload_url.h"
#include "new_sync/utils/sync_errors.h"
#include "sync_base/transfer/ranged_download.h"

namespace iw::file_sync {
namespace {

// The temporary path in its canonical form, which is where the bytes go; a path outside the
// download cache is refused before anything is touched.
QString checkedTempPath(const QString& tempPath) {
    const PathRules& rules = platformPathRules();
    const QString path = rules.canonical(tempPath);
    if (!rules.isInside(path, rules.canonical(downloadCacheFolder()))) throw SyncException(ErrorCode::PATH_ILLEGAL, tempPath);
    return path;
}

// The error a failed request ends the download with; a missing cloud file names its local path.
std::exception_ptr classified(const http::HttpError& error, const QString& localPath) {
    ALog(QStringLiteral("HttpError exception: ") + error.text());
    if (error.response() && error.response()->statusCode == 404)
        return std::make_exception_ptr(
            SyncHttpException(404, std::nullopt, tr(QStringLiteral("file_explorer_download_file_not_exists")), localPath));
    return std::make_exception_ptr(error);
}

// Outside the coroutine: GCC 12 cannot keep braced temporaries in a coroutine frame.
sync_base::RangedDownload rangedDownload(const QString& path, const QString& url, qint64 size, http::CancelToken cancelToken,
                                         http::ProgressCallback progress, const QString& localPath) {
    return sync_base::RangedDownload{
        .tempPath = path,
        .url = url,
        .size = size,
        .cancelToken = std::move(cancelToken),
        .progress = std::move(progress),
        .file = {.failure = [](const QString& file, const QString& reason) {
                     return std::make_exception_ptr(SyncException(ErrorCode::UNKNOWN, file, reason));
                 },
                 .log = [](const QString& line) { ALog(line); }},
        .pastSize = [] { return std::make_exception_ptr(SyncException(ErrorCode::MD5_ERROR)); },
        .classify = [localPath](const http::HttpError& error) { return classified(error, localPath); },
    };
}

}  // namespace

QCoro::Task<http::HttpResponse> ApiClient::downFile(QString tempPath, QString url, qint64 size, QString localPath,
                                                    http::ProgressCallback progress) {
    const QString path = checkedTempPath(tempPath);
    if (F::isPrivate()) url = sync_base::processUploadUrl(url);
    ALog(QStringLiteral("downFile downloadingFile ") + path);

    QCoro::Task<http::HttpResponse> downloading = sync_base::downloadRanged(fileClient(), rangedDownload(path, url, size, listedToken(), std::move(progress), localPath));
    co_return co_await std::move(downloading);
}

}  // namespace iw::file_sync
