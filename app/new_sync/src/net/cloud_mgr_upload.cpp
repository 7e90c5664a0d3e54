// CloudMgr::uploadFile: one local file into the cloud folder its record path maps to.

#include "new_sync/net/cloud_mgr.h"

#include "lib_base/alog.h"
#include "new_sync/msg/pushed_cloud_changes.h"
#include "new_sync/net/http_result.h"

#include <QFileInfo>

namespace iw::file_sync {
namespace {

// The last component of a record path ("\" separated) or a cloud path.
QString nameOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// The cloud folder of a cloud path, without its leading "/".
QString folderOf(const QString& cloudPath) {
    QString folder = cloudPath.left(std::max<qsizetype>(cloudPath.lastIndexOf(QLatin1Char('/')), 0));
    if (folder.startsWith(QLatin1Char('/'))) folder.remove(0, 1);
    return folder;
}

}  // namespace

QCoro::Task<> CloudMgr::checkUploadTarget(QString path, QString contentHash, UploadGuard guard) {
    // The answer may have been made before a change that the push channel announces while it is
    // on its way; such a change to the target (by its id or its path) is looked at once more.
    const std::uint64_t before = pushedCloudChanges().sequence();
    QCoro::Task<std::optional<CloudResult>> looking = getFileByPath(path);
    std::optional<CloudResult> found = co_await std::move(looking);
    const std::optional<QString> foundId = found ? found->serverId : std::nullopt;
    if (pushedCloudChanges().changedSince(before, foundId, path)) {
        ALog(QStringLiteral("CloudMgr uploadFile() a pushed change of the target arrived during its check; checking again: ") + path,
             ALogMode::warning);
        QCoro::Task<std::optional<CloudResult>> again = getFileByPath(path);
        found = co_await std::move(again);
    }
    if (!found || found->isFile != true) co_return;
    const QString held = found->md5.value_or(QString());
    if (held == contentHash || (guard.replacing && held == *guard.replacing)) co_return;
    ALog(QStringLiteral("CloudMgr uploadFile() the cloud file changed meanwhile, not finished: ") + found->toString(), ALogMode::warning);
    throw CloudFileChanged(*found);
}

QCoro::Task<CloudResult> CloudMgr::uploadFile(QString file, QString path, http::ProgressCallback progress, std::optional<UploadGuard> guard) {
    const QString folder = folderOf(toCloudPath(path));
    const QString name = nameOf(path);
    // A file written between its hashing and its copy is hashed again, once; nothing went up.
    for (bool again = false;; again = true) {
        QCoro::Task<QString> hashing = getMD5(file, true);
        const QString contentHash = co_await std::move(hashing);
        ALog(QStringLiteral("CloudMgr uploadFile() path ") + folder + QStringLiteral(" fileName ") + name +
                 QStringLiteral(" contentHash ") + contentHash + QLatin1Char(' '),
             ALogMode::debug);
        const qint64 size = QFileInfo(file).size();
        std::function<QCoro::Task<>()> beforeFinish;
        if (guard) beforeFinish = [this, path, contentHash, guard] { return checkUploadTarget(path, contentHash, *guard); };
        std::optional<UploadFileFinishEntity> finished;
        try {
            QCoro::Task<UploadFileFinishEntity> uploading = apiClient_.newFile(name, folder, size, file, contentHash, progress, std::move(beforeFinish));
            finished = co_await std::move(uploading);
        } catch (const LocalFileChanged&) {
            if (again) throw;
            ALog(QStringLiteral("CloudMgr uploadFile() the file changed while the upload was prepared; hashing it again"), ALogMode::warning);
        }
        if (!finished) continue;
        const UploadFileFinishEntity answer = *finished;
        Utils::parseHttpResult(resultFields(answer));
        CloudResult result;
        result.serverId = answer.id;
        result.path = toLocalPath(QLatin1Char('/') + folder + QLatin1Char('/') + name);
        result.name = name;
        result.md5 = contentHash;
        result.size = answer.size;
        result.isFile = true;
        co_return result;
    }
}

}  // namespace iw::file_sync
