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
#include "lib_base/util.h"

#include <QDirIterator>

namespace iw::file_sync {
namespace {

// A folder renamed in the cloud took its content along: the records below it (at to) whose last
// path still lies below the folder's old cloud place (from) get the new place, so none of them
// shows a move of its own that a later cloud change of it would undo.
QCoro::Task<> followFolderMovedInCloud(std::shared_ptr<FileDBStore> store, QString from, QString to) {
    QCoro::Task<SyncRecords> loaded = store->getChildrenByPath(to);
    SyncRecords children = co_await std::move(loaded);
    SyncRecords moved;
    for (SyncRecord& child : children) {
        if (!child.lastPath || !recordPathRules().isWithin(*child.lastPath, from)) continue;
        const QString before = *child.lastPath;
        child.lastPath = to + before.mid(from.size());
        ALog(QStringLiteral("cloudMove folder content: lastPath old= ") + before + QStringLiteral("  new=") + *child.lastPath);
        moved.push_back(std::move(child));
    }
    if (moved.empty()) co_return;
    QCoro::Task<bool> written = store->dao().updateEntityList(std::move(moved));
    co_await std::move(written);
}

}  // namespace

QCoro::Task<> SingleSyncTask::localMove(bool checkTarget, QString from, QString to, bool lastPathFollows) {
    if (cancelled_ || !record_) co_return;
    ALog(QStringLiteral("localMove:") + util::boolText(checkTarget) + QStringLiteral(" f=") + from + QStringLiteral(" t=") + to);
    const bool isFile = record_->isFile;
    if (pathsEqual(from, to)) {
        FileSyncUpdater updater = recordUpdater();
        updater.setPath(normalizePath(from)).setLastPath(normalizePath(from));
        co_await writeSyncedRecord(updater);
        ALog(QStringLiteral("The path from and to are the same (unicode-normalized)! "));
        co_return;
    }
    if (!checkFileNameLength(recordPathRules().basename(to))) throw SyncException(ErrorCode::NAME_TOO_LONG, to);
    QString target = to;
    // A move made in the cloud into a folder whose own move here is still to come lands in that
    // folder where it is now; the folder's move then carries it to the cloud's place.
    QString followed = to;
    if (checkTarget && lastPathFollows) followed = co_await localPlaceOf(to);
    const bool following = followed != to && !existsAs(absolutePath(followed), isFile);
    if (following) {
        target = followed;
        ALog(QStringLiteral("localMove into a folder still to move here, at its present place: ") + target);
    } else if (checkTarget && existsAs(absolutePath(to), isFile) && !equalsIgnoreCase(from, to)) {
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
        co_await keepRecordTrue();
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
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    const MoveCallback onGiveUp = [given](ErrorCode code, const QString& path, const QString&) { *given = {code, path}; };
    const LocalEntity targetItem = createFromPath(*targetPlace, isFile);
    const bool moved = co_await moveTo(source, targetItem, onGiveUp);
    if (!moved) {
        if (*given) {
            ALog(QStringLiteral("----------special error--------"));
            throw SyncException((*given)->first, (*given)->second.isEmpty() ? target : (*given)->second);
        }
        throw SyncException(ErrorCode::UNKNOWN, target);
    }
    record_ = co_await store()->onMovedTo(from, target, time_util::utcTime(), lastPathFollows);
    if (following) {
        // The cloud holds the item at its own place already.
        FileSyncUpdater updater = recordUpdater();
        updater.setLastPath(to);
        co_await writeRecord(updater);
    }
    co_await keepRecordTrue();
    listenerRef().onOperationComplete(operation);
    if (following) co_return;
    if (target != to) co_await _cloudMove(false, to, target, true);
    if (isFile) co_await _moveMarkByPdf(from, target);
}

QCoro::Task<QString> SingleSyncTask::localPlaceOf(QString cloudPath) {
    for (QString folder = recordPathRules().dirname(cloudPath); !folder.isEmpty() && !isRootSelectedDir(folder);
         folder = recordPathRules().dirname(folder)) {
        if (existsAs(absolutePath(folder), false)) break;
        const std::optional<CloudResult> entry = co_await getCloudByPath(folder);
        if (!entry || !entry->serverId) continue;
        const SyncRecords holders = co_await store()->getByServerId(*entry->serverId);
        for (const SyncRecord& holder : holders) {
            if (holder.isFile || !holder.path || pathsEqual(*holder.path, folder) || !existsAs(absolutePath(*holder.path), false)) continue;
            co_return *holder.path + cloudPath.mid(folder.size());
        }
    }
    co_return cloudPath;
}

QCoro::Task<QString> SingleSyncTask::makeCloudParents(QString path) {
    QStringList missing;
    // A parent the cloud moved is followed: the target and the missing folders below that
    // parent go to its cloud place (from -> to).
    QString from;
    QString to;
    // The missing folders whose local record lost its cloud entry (deleted there): made again,
    // they take the record along.
    QStringList remade;
    for (QString folder = recordPathRules().dirname(path); !folder.isEmpty() && !isRootSelectedDir(folder);
         folder = recordPathRules().dirname(folder)) {
        const std::optional<CloudResult> there = co_await getCloudByPath(folder);
        if (there) break;
        const std::optional<SyncRecord> known = co_await store()->get(folder);
        if (known && !known->isFile && known->serverId) {
            std::optional<CloudResult> moved = co_await getCloudByServerId(known->serverId, false);
            // The run's listing lags behind a cloud change made while the run works: a folder it
            // still shows at the path the cloud just answered empty has gone elsewhere, and only
            // the cloud knows where.
            if (moved && moved->path && pathsEqual(*moved->path, folder)) moved = co_await cloudMgr()->getFileById(*known->serverId);
            if (!moved) remade << folder;
            if (moved && moved->path && !moved->isFile.value_or(true) && !pathsEqual(*moved->path, folder)) {
                // The cloud moved that parent below the moving entry itself (each side moved one
                // folder into the other): followed, the entry would go below itself, which the
                // cloud refuses on every run. The local nesting wins: the parent goes back to its
                // local place first, and the entry then moves into it.
                if (cloudEntry_ && cloudEntry_->path && recordPathRules().isWithin(*moved->path, *cloudEntry_->path)) {
                    ALog(QStringLiteral("cloudMove target folder moved below the moving folder in the cloud, moved back: ") +
                         *moved->path + QStringLiteral(" -> ") + folder);
                    const QString place = co_await makeCloudParents(folder);
                    CloudResult back = co_await cloudMgr()->renameById(*known->serverId, place);
                    if (back.serverId) {
                        back.path = folder;
                        const std::optional<CloudResult> own = cloudEntry_;
                        updateCloudList(back, db::FileEventType::move);
                        cloudEntry_ = own;
                    }
                    break;
                }
                const QString followed = *moved->path + path.mid(folder.size());
                // The cloud compares names ignoring case: after a case-only rename the entry
                // itself answers for the followed path, which is no other item's.
                const std::optional<CloudResult> taken = co_await getCloudByPath(followed);
                if (!taken || (cloudEntry_ && taken->serverId && taken->serverId == cloudEntry_->serverId)) {
                    ALog(QStringLiteral("cloudMove target folder moved in the cloud, followed: ") + folder + QStringLiteral(" -> ") + *moved->path);
                    from = folder;
                    to = *moved->path;
                    break;
                }
            }
        }
        missing.prepend(folder);
    }
    for (const QString& folder : missing) {
        const QString place = from.isEmpty() ? folder : to + folder.mid(from.size());
        ALog(QStringLiteral("cloudMove target folder not in the cloud, created: ") + place);
        const CloudResult made = co_await cloudMgr()->createFolder(place);
        updateCloudList(made, db::FileEventType::create);
        // Taken along, the record is not uploaded a second time under a conflict name.
        if (!remade.contains(folder) || !made.serverId) continue;
        std::optional<SyncRecord> known = co_await store()->get(folder);
        if (known && !known->isFile) {
            known->serverId = made.serverId;
            known->lastPath = folder;
            QCoro::Task<bool> written = store()->dao().updateEntity(std::move(*known));
            co_await std::move(written);
        }
    }
    co_return from.isEmpty() ? path : to + path.mid(from.size());
}

QCoro::Task<> SingleSyncTask::_cloudMove(bool checkTarget, QString from, QString to, bool updateRecord) {
    if (cancelled_ || !cloudEntry_) co_return;
    ALog(QStringLiteral("cloudMove check:") + util::boolText(checkTarget) + QStringLiteral(" f:") + from + QStringLiteral(" t:") + to +
         QStringLiteral("  path:") + (record_ ? record_->path.value_or(QStringLiteral("null")) : QStringLiteral("null")));
    if (pathsEqual(from, to)) {
        ALog(QStringLiteral("The file has been moved (unicode-normalized)!"));
        FileSyncUpdater updater = recordUpdater();
        updater.setLastPath(normalizePath(from));
        co_await writeSyncedRecord(updater);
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
                co_await writeSyncedRecord(updater);
                ALog(QStringLiteral("云盘已存在,且serverId相同.不移动!"));
                co_return;
            }
            ALog(QStringLiteral("云盘已存在的文件大小写不同, 需重命."));
        } else if (atTarget) {
            // The name is taken by another item: its own pending move or deletion runs first,
            // then the moving item takes a conflict name.
            const bool cleared = co_await clearCloudTarget(*atTarget);
            const QString recordPath = record_ ? record_->path.value_or(to) : to;
            target = generateNewPath(record_ ? record_->isFile : cloudEntry_->isFile.value_or(true), recordPath);
            if (!cleared) ALog(QStringLiteral("云盘名称已存在, 生成新的名称:") + target);
        }
    }
    const CloudResult entry = *cloudEntry_;
    if (!entry.serverId) throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("cloud entry without a server id"));
    const QString cloudTarget = co_await makeCloudParents(target);
    const FileOperation operation(OperationType::move, OperationSource::cloud, target, entry.path, entry.serverId);
    listenerRef().onOperation(operation, -1, -1);
    CloudResult result = co_await cloudMgr()->renameById(*entry.serverId, cloudTarget);
    if (!result.serverId) co_return;
    // Below a parent the cloud moved, the listing keeps the entry (and its children) where the
    // records have it, until that parent's own move reaches the local side and carries both.
    if (cloudTarget != target) result.path = target;
    updateCloudList(result, db::FileEventType::move);
    if (updateRecord) {
        FileSyncUpdater updater = recordUpdater();
        updater.setServerId(result.serverId).setLastPath(to);
        co_await writeSyncedRecord(updater);
        if (record_ && !record_->isFile) {
            QCoro::Task<> followed = followFolderMovedInCloud(store(), from, to);
            co_await std::move(followed);
        }
    }
    listenerRef().onOperationComplete(operation);
    if (target != to) co_await localMove(false, to, target, true);
}

QCoro::Task<bool> SingleSyncTask::clearCloudTarget(CloudResult other) {
    const QString otherId = other.serverId.value_or(QString());
    if (otherId.isEmpty()) co_return false;
    const auto allGive = [&other](const SyncRecords& records, std::optional<OperationType> wanted, const char* line, auto&& test) {
        if (records.empty()) return false;
        for (const SyncRecord& record : records) {
            const std::optional<FileOperation> operation = compareOperation(other, record, wanted);
            ALog(QString::fromUtf8(line) + record.toString() + QStringLiteral(" operation ") +
                     (operation ? operation->toString() : QStringLiteral("null")),
                 ALogMode::warning);
            if (!test(operation)) return false;
        }
        return true;
    };
    const auto cloudMove = [](const std::optional<FileOperation>& operation) {
        return operation && operation->source() == OperationSource::cloud && operation->operationType() == OperationType::move;
    };
    const auto fromCloud = [](const std::optional<FileOperation>& operation) {
        return operation && operation->source() == OperationSource::cloud;
    };
    bool ran = false;
    SyncRecords holders = co_await store()->getByServerId(otherId);
    if (allGive(holders, OperationType::move, "SingleSyncTask _cloudMove() t ", fromCloud)) {
        ALog(QStringLiteral("云盘目标路径已存在还未移动的文件, 先执行移动."));
        // A failure here only means the way stays blocked: the conflict name below still holds.
        try {
            co_await runNestedCloudTask(otherId);
            ran = true;
        } catch (const std::exception& failure) {
            ALog(QStringLiteral("SingleSyncTask _cloudMove() nested move failed: ") + QString::fromUtf8(failure.what()), ALogMode::warning);
        }
    }
    holders = co_await store()->getByServerId(otherId);
    if (allGive(holders, std::nullopt, "SingleSyncTask byServerIds2 _cloudMove() t ", cloudMove)) {
        ALog(QStringLiteral("云盘目标路径已存在还未移动的文件, 先执行移动."));
        co_await runNestedCloudTask(otherId);
        ran = true;
    }
    const auto isDelete = [](const std::optional<FileOperation>& operation) {
        return operation && operation->operationType() == OperationType::delete_;
    };
    if (other.isFile.value_or(true) && allGive(holders, std::nullopt, "SingleSyncTask _cloudMove() delete t ", isDelete)) {
        co_await runNestedCloudTask(otherId);
    }
    co_return ran;
}

QCoro::Task<> SingleSyncTask::_moveMarkByPdf(QString from, QString to) {
    const std::optional<QString> markFrom = getMarkByPdf(from);
    if (!markFrom || markFrom->isEmpty()) co_return;
    // A document that lost its mark-capable extension has no companion name: its mark stays.
    const std::optional<QString> markTo = getMarkByPdf(to);
    if (!markTo || markTo->isEmpty() || *markFrom == *markTo) co_return;
    ALog(QStringLiteral("SingleSyncTask _moveMarkByPdf() pdf移动后, 要移动对应云盘的mark markFrom ") + *markFrom +
         QStringLiteral(" markTo ") + *markTo);
    const std::optional<CloudResult> cloudMark = co_await getCloudByPath(*markFrom);
    if (!cloudMark || !cloudMark->serverId) {
        ALog(QStringLiteral("SingleSyncTask _moveMarkByPdf() 未找到云盘mark文件,不处理:") + *markFrom, ALogMode::warning);
        co_return;
    }
    if (co_await getCloudByPath(*markTo)) {
        ALog(QStringLiteral("SingleSyncTask _moveMarkByPdf()  云盘目标mark文件已存在,不处理:") + *markFrom);
        co_return;
    }
    const std::optional<QString> targetPlace = checkedLocalPlace(*markTo, true);
    if (!targetPlace) co_return;
    const CloudResult moved = co_await cloudMgr()->renameById(*cloudMark->serverId, *markTo);
    if (!moved.serverId) throw SyncException(ErrorCode::UNKNOWN, markTo, QStringLiteral("mark move without an entry"));
    // The listing follows the mark; the task's own entry stays the document's, which the
    // steps after this one still compare against.
    const std::optional<CloudResult> own = cloudEntry_;
    updateCloudList(moved, db::FileEventType::move);
    cloudEntry_ = own;
    const LocalEntity localMark = createFromPath(absolutePath(*markFrom), true);
    if (existsAs(localMark.path, true)) {
        // A file already holding the new companion name is the user's: it stays as it is, and
        // the old mark keeps its record, so the next sync settles the two.
        if (existsAs(*targetPlace, true)) {
            ALog(QStringLiteral("SingleSyncTask _moveMarkByPdf() 本地目标mark文件已存在,不移动:") + *markTo, ALogMode::warning);
            co_return;
        }
        if (!co_await moveTo(localMark, createFromPath(*targetPlace, true))) throw SyncException(ErrorCode::UNKNOWN, markTo);
    }
    co_await store()->onMovedTo(*markFrom, *markTo, time_util::utcTime(), true);
}

}  // namespace iw::file_sync
