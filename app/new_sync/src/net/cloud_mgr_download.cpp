// CloudMgr::downLoadById: the download address of a cloud file, the resumable transfer into
// the caller's temporary file, and the content check.

#include "new_sync/net/cloud_mgr.h"

#include "lib_base/alog.h"
#include "net/answer_fields.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/net/http_result.h"
#include "new_sync/utils/sync_errors.h"

#include <QFile>

namespace iw::file_sync {

QCoro::Task<CloudResult> CloudMgr::downLoadById(QString serverId, QString tempPath, http::ProgressCallback progress) {
    QCoro::Task<DownloadResponseEntityV3> asking = apiClient_.queryDownloadById(serverId);
    const DownloadResponseEntityV3 answer = co_await std::move(asking);
    Utils::parseHttpResult(resultFields(answer));
    const QString url = required(answer.url, "url");
    const qint64 size = required(answer.size, "size");
    const QString cloudPath = required(answer.path_display, "path_display");
    // Checked before any byte is written: the server's path must be a safe record path.
    const QString localPath = cloud_paths::toLocalPath(cloudPath);

    QCoro::Task<http::HttpResponse> downloading = apiClient_.downFile(tempPath, url, size, localPath, std::move(progress));
    const http::HttpResponse response = co_await std::move(downloading);
    if (response.statusCode != 200 && response.statusCode != 206) throw SyncHttpException(response.statusCode, std::nullopt);

    QCoro::Task<QString> hashing = getMD5(tempPath, false);
    const QString md5 = co_await std::move(hashing);
    if (md5 != answer.content_hash) {
        ALog(QStringLiteral("CloudMgr downLoadById() md5 %1 is not the cloud's %2; the download is deleted")
                 .arg(md5, answer.content_hash.value_or(QStringLiteral("null"))));
        QFile::remove(tempPath);
        throw SyncException(ErrorCode::MD5_ERROR);
    }
    co_return CloudResult{answer.id, localPath, lastComponent(cloudPath), answer.content_hash, size, true};
}

}  // namespace iw::file_sync
