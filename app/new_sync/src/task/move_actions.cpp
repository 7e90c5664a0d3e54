// The moves the create and delete actions call when a name had to change: localMove moves the
// record's local item and records the move, _cloudMove renames the cloud entry. A target taken
// by another item gives the moving item a conflict name on both sides.

#include "new_sync/task/from_tasks.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/db/time_util.h"
#include "new_sync/file_manager/file_manager.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

#include <QDirIterator>

namespace iw::file_sync {
namespace {

bool existsAs(const QString& diskPath, bool isFile) {
    const LocalEntity found = entityOnDisk(diskPath);
    return isFile ? found.isFile() : found.isDirectory();
}

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

QCoro::Task<> SingleSyncTask::localMove(bool checkTarget, QString from, QString to, bool lastPathFollows) {
    if (cancelled_ || !record_) co_return;
    ALog(QStringLiteral("localMove:") + flag(checkTarget) + QStringLiteral(" f=") + from + QStringLiteral(" t=") + to);
    const bool isFile = record_->isFile;
    if (pathsEqual(from, to)) {
        FileSyncUpdater updater = recordUpdater();
        updater.setPath(normalizePath(from)).setLastPath(normalizePath(from));
        co_await writeRecord(updater);
        ALog(QStringLiteral("The path from and to are the same (unicode-normalized)! "));
        co_return;
    }
    if (!checkFileNameLength(recordPathRules().basename(to))) throw SyncException(ErrorCode::NAME_TOO_LONG, to);
    QString target = to;
    if (checkTarget && existsAs(absolutePath(to), isFile) && !equalsIgnoreCase(from, to)) {
        target = generateNewPath(isFile, to);
        ALog(QStringLiteral("本地已存在同名文件, 使用新名称:") + target);
    }
    const std::optional<QString> fromPlace = checkedLocalPlace(from, false);
    if (!fromPlace) co_return;
    const std::optional<QString> targetPlace = checkedLocalPlace(target, true);
    if (!targetPlace) co_return;
    const LocalEntity source = createFromPath(*fromPlace, isFile);
    if (!existsAs(source.path, isFile)) {
        ALog(QStringLiteral("from file not exists! ") + source.path);
        record_ = co_await store()->onMovedTo(from, target, time_util::utcTime(), lastPathFollows);
        co_return;
    }
    if (!isFile) {
        QDirIterator it(source.path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (isEditorLockOrTempPath(file)) ALog(QStringLiteral("跳过:") + file);
        }
    } else if (isFilter(from)) {
        ALog(QStringLiteral("跳过:") + from);
        co_return;
    }
    const FileOperation operation(OperationType::move, OperationSource::local, target, relativePath(source), record_->serverId);
    listenerRef().onOperation(operation, -1, -1);
    auto given = std::make_shared<std::optional<std::pair<ErrorCode, QString>>>();
    const bool moved = co_await moveTo(source, createFromPath(*targetPlace, isFile),
                                       [given](ErrorCode code, const QString& path, const QString&) { *given = {code, path}; });
    if (!moved) {
        if (*given) {
            ALog(QStringLiteral("----------special error--------"));
            throw SyncException((*given)->first, (*given)->second.isEmpty() ? target : (*given)->second);
        }
        throw SyncException(ErrorCode::UNKNOWN, target);
    }
    record_ = co_await store()->onMovedTo(from, target, time_util::utcTime(), lastPathFollows);
    listenerRef().onOperationComplete(operation);
    if (target != to) co_await _cloudMove(false, to, target, true);
}

QCoro::Task<> SingleSyncTask::_cloudMove(bool checkTarget, QString from, QString to, bool updateRecord) {
    if (cancelled_ || !cloudEntry_) co_return;
    ALog(QStringLiteral("cloudMove check:") + flag(checkTarget) + QStringLiteral(" f:") + from + QStringLiteral(" t:") + to +
         QStringLiteral("  path:") + (record_ ? record_->path.value_or(QStringLiteral("null")) : QStringLiteral("null")));
    if (pathsEqual(from, to)) {
        ALog(QStringLiteral("The file has been moved (unicode-normalized)!"));
        FileSyncUpdater updater = recordUpdater();
        updater.setLastPath(normalizePath(from));
        co_await writeRecord(updater);
        co_return;
    }
    if (!checkFileNameLength(recordPathRules().basename(to))) throw SyncException(ErrorCode::NAME_TOO_LONG, to);
    QString target = to;
    if (checkTarget) {
        const std::optional<CloudResult> atTarget = co_await getCloudByPath(to);
        if (atTarget && record_ && atTarget->serverId == record_->serverId) {
            const QString atPath = atTarget->path.value_or(QString());
            if (to == atPath || !equalsIgnoreCase(to, atPath)) {
                FileSyncUpdater updater = recordUpdater();
                updater.setLastPath(to);
                co_await writeRecord(updater);
                ALog(QStringLiteral("云盘已存在,且serverId相同.不移动!"));
                co_return;
            }
            ALog(QStringLiteral("云盘已存在的文件大小写不同, 需重命."));
        } else if (atTarget) {
            // The name is taken by another item: the moving item takes a conflict name.
            const QString recordPath = record_ ? record_->path.value_or(to) : to;
            target = generateNewPath(record_ ? record_->isFile : cloudEntry_->isFile.value_or(true), recordPath);
            ALog(QStringLiteral("云盘名称已存在, 生成新的名称:") + target);
        }
    }
    const CloudResult entry = *cloudEntry_;
    if (!entry.serverId) throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("cloud entry without a server id"));
    const FileOperation operation(OperationType::move, OperationSource::cloud, target, entry.path, entry.serverId);
    listenerRef().onOperation(operation, -1, -1);
    const CloudResult result = co_await cloudMgr()->renameById(*entry.serverId, target);
    if (!result.serverId) co_return;
    updateCloudList(result, db::FileEventType::move);
    if (updateRecord) {
        FileSyncUpdater updater = recordUpdater();
        updater.setServerId(result.serverId).setLastPath(to);
        co_await writeRecord(updater);
    }
    listenerRef().onOperationComplete(operation);
    if (target != to) co_await localMove(false, to, target, true);
}

}  // namespace iw::file_sync
