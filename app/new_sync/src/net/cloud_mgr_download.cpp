// CloudMgr::downLoadById: the download address of a cloud file, the resumable transfer into
// the caller's temporary file, and the content check.

#include "new_sync/net/cloud_mgr.h"

#include "lib_base/alog.h"
#include "net/answer_fields.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/net/http_result.h"
#include "new_sync/utils/sync_errors.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace iw::file_sync {
namespace {

qint64 maxDownloadBytes() {
    auto& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<SettingsService>()) return SettingsService::defaultMaxDownloadBytes;
    return registry.find<SettingsService>()->maxDownloadBytes();
}

// The announced size, when the download may go on: one the answer carries in a form the client
// reads (a number past 2^63 - 1 reads as none), not above the cap, and with room for the bytes
// still to come on the disk of the temporary file. Else the entry fails with its path.
qint64 checkedDownloadSize(const std::optional<qint64>& announced, const QString& localPath, const QString& tempPath) {
    if (!announced || *announced < 0)
        throw SyncException(ErrorCode::UNKNOWN, localPath, QStringLiteral("The answer has no usable size"));
    const qint64 cap = maxDownloadBytes();
    if (*announced > cap)
        throw SyncException(ErrorCode::UNKNOWN, localPath, QStringLiteral("The file's %1 bytes exceed the download limit of %2").arg(*announced).arg(cap));
    const QFileInfo partial(tempPath);
    const qint64 toCome = *announced - (partial.exists() && partial.size() <= *announced ? partial.size() : 0);
    const QStorageInfo disk(partial.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < toCome)
        throw SyncException(ErrorCode::UNKNOWN, localPath,
                            QStringLiteral("%1 bytes to download, %2 free on the disk").arg(toCome).arg(disk.bytesAvailable()));
    return *announced;
}

}  // namespace

QCoro::Task<CloudResult> CloudMgr::downLoadById(QString serverId, QString tempPath, http::ProgressCallback progress) {
    QCoro::Task<DownloadResponseEntityV3> asking = apiClient_.queryDownloadById(serverId);
    const DownloadResponseEntityV3 answer = co_await std::move(asking);
    Utils::parseHttpResult(resultFields(answer));
    const QString url = required(answer.url, "url");
    const QString cloudPath = required(answer.path_display, "path_display");
    // Checked before any byte is written: the server's path must be a safe record path.
    const QString localPath = cloud_paths::toLocalPath(cloudPath);
    const qint64 size = checkedDownloadSize(answer.size, localPath, tempPath);

    http::HttpResponse response;
    try {
        QCoro::Task<http::HttpResponse> downloading = apiClient_.downFile(tempPath, url, size, localPath, std::move(progress));
        response = co_await std::move(downloading);
    } catch (const SyncException& refused) {
        // A body past the announced size: what it wrote is no part of the cloud's file.
        if (refused.code() == ErrorCode::MD5_ERROR) QFile::remove(tempPath);
        throw;
    }
    if (response.statusCode != 200 && response.statusCode != 206) throw SyncHttpException(response.statusCode, std::nullopt);

    QCoro::Task<QString> hashing = getMD5(tempPath, false);
    const QString md5 = co_await std::move(hashing);
    if (md5 != answer.content_hash) {
        ALog(QStringLiteral("CloudMgr downLoadById() md5 %1 is not the cloud's %2; the download is deleted")
                 .arg(md5, answer.content_hash.value_or(QStringLiteral("null"))));
        QFile::remove(tempPath);
        throw SyncException(ErrorCode::MD5_ERROR);
    }
    // Verified, it leaves the owner-only cache as a file the user made.
    giveNewFileMode(tempPath);
    co_return CloudResult{answer.id, localPath, lastComponent(cloudPath), answer.content_hash, size, true};
}

}  // namespace iw::file_sync
