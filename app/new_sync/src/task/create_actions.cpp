// The actions that bring an item to the other side: _localCreate (a cloud entry without a
// record), createOrDownload (download a file, create a folder), _cloudCreate (upload a file,
// create a folder in the cloud).

#include "new_sync/task/from_tasks.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/file_compare/file_status_parser.h"
#include "new_sync/file_manager/file_manager.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

#include <QRegularExpression>

namespace iw::file_sync {
namespace {

bool isDsStore(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\.DS_Store(\\(\\d+\\))?$"));
    return pattern.match(name).hasMatch();
}

bool entryIsFile(const CloudResult& entry) {
    if (!entry.isFile) throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("cloud entry without its kind"));
    return *entry.isFile;
}

QString required(const std::optional<QString>& value, const char* what) {
    if (!value || value->isEmpty()) throw SyncException(ErrorCode::UNKNOWN, std::nullopt, QString::fromLatin1(what) + QStringLiteral(" missing"));
    return *value;
}

// The move of a downloaded file onto its sibling name; a refused move (an error included) is
// false, so the caller decides what an old sibling means.
QCoro::Task<bool> moveOrRefuse(QString from, QString to) {
    try {
        const bool moved = co_await moveToByPath(from, to);
        co_return moved;
    } catch (const std::exception& refused) {
        ALog(QStringLiteral("createOrDownload move refused: ") + QString::fromUtf8(refused.what()), ALogMode::warning);
        co_return false;
    }
}

}  // namespace

QCoro::Task<> SingleSyncTask::_localCreate() {
    ALog(QStringLiteral("localCreate"));
    if (!cloudEntry_) co_return;
    const CloudResult entry = *cloudEntry_;
    const bool isFile = entryIsFile(entry);
    const QString entryPath = required(entry.path, "cloud path");
    const std::optional<QString> place = checkedLocalPlace(entryPath, true);
    if (!place) co_return;
    if (existsAs(*place, isFile)) {
        const std::optional<SyncRecord> existing = co_await store()->get(entryPath);
        ALog(QStringLiteral("本地已存在同名文件:") + (existing ? existing->toString() : QStringLiteral("null")));
        if (existing && hasSyncRecord(*existing)) {
            ALog(QStringLiteral("本地已存在同名文件,文件类型不一致或本地已存在同步记录, 使用新的名称保存到本地. 已存在文件的类型:") +
                 (isFile ? QStringLiteral("file") : QStringLiteral("folder")) + QStringLiteral(" 云盘类型: ") +
                 (isFile ? QStringLiteral("file") : QStringLiteral("folder")));
        } else if (!isFile) {
            ALog(QStringLiteral("文件夹复用!"));
            FileSyncUpdater updater = recordUpdater();
            updater.setFile(createFromPath(*place, false)).setServerId(entry.serverId);
            co_await writeSyncedRecord(updater);
            co_return;
        } else {
            const QString md5 = co_await _getMd5(entryPath, true);
            if (md5 == entry.md5) {
                FileSyncUpdater updater = recordUpdater();
                updater.setFile(createFromPath(*place, true)).setServerId(entry.serverId).setLastMd5(entry.md5);
                co_await writeSyncedRecord(updater);
                co_return;
            }
            ALog(QStringLiteral("本地MD5不一样, 不能复用."));
        }
    }
    co_await createOrDownload(true);
}

QCoro::Task<> SingleSyncTask::createOrDownload(bool checkExisting) {
    ALog(QStringLiteral("createOrDownload"));
    if (cancelled_ || !cloudEntry_) co_return;
    const CloudResult entry = *cloudEntry_;
    const QString name = required(entry.name, "cloud name");
    if (isDsStore(name)) {
        ALog(QStringLiteral("createOrDownload return skip .DS_Store ") + name);
        co_return;
    }
    if (!checkFileNameLength(name)) {
        listenerRef().onSkipped(ErrorCode::NAME_TOO_LONG, entry.path);
        co_return;
    }
    const bool isFile = entryIsFile(entry);
    const QString entryPath = required(entry.path, "cloud path");
    const std::optional<QString> entryPlace = checkedLocalPlace(entryPath, true);
    if (!entryPlace) co_return;
    QString target = downloadPlace(entryPath);
    if (checkExisting) {
        const LocalEntity found = createFromPath(*entryPlace);
        const bool exists = existsAs(found.path, found.isFile());
        ALog(QStringLiteral("download file check ") + found.path);
        if (exists) {
            std::optional<SyncRecord> folderRecord;
            if (found.isDirectory() && !isFile) folderRecord = co_await store()->get(entryPath);
            // A local folder whose own cloud entry is gone (deleted elsewhere while it moved here)
            // holds no other record: it takes this folder, as it would going up again, instead of
            // a conflict name between the two that the next run would undo.
            bool folderFree = false;
            if (folderRecord && hasSyncRecord(*folderRecord) && folderRecord->serverId != entry.serverId) {
                const std::optional<CloudResult> own = co_await getCloudByServerId(folderRecord->serverId, false);
                folderFree = !own;
            }
            if (found.isDirectory() && !isFile && (!folderRecord || !hasSyncRecord(*folderRecord) || folderFree)) {
                ALog(QStringLiteral("文件件已被子文件创建, 直接复用."));
                FileSyncUpdater updater = recordUpdater();
                updater.setFile(found).setLastPath(entryPath).setServerId(entry.serverId).setDeletePath(QString());
                co_await writeSyncedRecord(updater);
                co_return;
            }
            target = generateNewPath(isFile, entryPath);
            ALog(QStringLiteral("本地已存在同名文件, 使用新名称:") + target);
        }
    }
    if (cancelled_) co_return;
    const std::optional<QString> targetPlace = checkedLocalPlace(target, true);
    if (!targetPlace) co_return;
    LocalEntity written;
    if (isFile) {
        ALog(QStringLiteral("本地下载文件!"));
        if (const std::optional<ErrorCode> code = isFilter(target)) {
            listenerRef().onSkipped(*code, target);
            co_return;
        }
        const QString temporary = co_await createDownloadTempFile(target, entry.md5.value_or(QString()));
        const FileOperation operation(OperationType::download, OperationSource::local, target, std::nullopt, entry.serverId);
        listenerRef().onOperation(operation, -1, -1);
        const CloudResult downloaded = co_await downloadEntry(entry, temporary, operation);
        ALog(QStringLiteral("downLoadById: ") + downloaded.toString());
        const QString sibling = absolutePath(generateTempPath(entryPath));
        bool moved = co_await moveOrRefuse(temporary, sibling);
        if (!moved && existsAs(sibling, true)) {
            // An old sibling is unverified content: it goes, then the verified download takes its place.
            ALog(QStringLiteral("无需重命名，该temp文件已经存在"));
            bool removed = true;
            try {
                co_await deleteFile(createFromPath(sibling, true));
            } catch (const SyncException& refused) {
                ALog(QStringLiteral("createOrDownload the old sibling stays: ") + QString::fromUtf8(refused.what()), ALogMode::warning);
                removed = false;
            }
            if (removed) moved = co_await moveOrRefuse(temporary, sibling);
        }
        if (!moved) throw SyncException(ErrorCode::UNKNOWN, target);
        if (const std::optional<ErrorCode> code = isFilter(target)) {
            ALog(QStringLiteral("跳过:") + target);
            listenerRef().onSkipped(*code, target);
            co_return;
        }
        // The place must still hold what this task decided to replace: the record's file as the
        // classification saw it, or nothing. A file written there while the download ran is the
        // user's work: it stays, the download goes back to the download folder, and the next sync
        // of the changed file keeps both versions (both sides modified).
        const LocalItemState replacing = record_ && record_->isFile && pathsEqual(record_->path, target) ? seenLocal_ : LocalItemState{};
        if (!placeUnchanged(*targetPlace, replacing)) {
            ALog(QStringLiteral("createOrDownload the local file changed while it came down, kept: ") + target, ALogMode::warning);
            co_await moveFromIgnoredName(createFromPath(sibling, true), createFromPath(temporary, true));
            listenerRef().onOperationComplete(operation);
            co_return;
        }
        written = createFromPath(*targetPlace, true);
        const bool placed = co_await moveFromIgnoredName(createFromPath(sibling, true), written);
        if (!placed) throw SyncException(ErrorCode::UNKNOWN, target);
        updateCloudList(downloaded, db::FileEventType::create);
        listenerRef().onOperationComplete(operation);
        ALog(QStringLiteral("下载结束"));
    } else {
        ALog(QStringLiteral("本地创建文件夹!"));
        const FileOperation operation(OperationType::createFolder, OperationSource::local, target, std::nullopt, entry.serverId);
        listenerRef().onOperation(operation, -1, -1);
        written = createFromPath(*targetPlace, false);
        co_await createFolder(written);
        listenerRef().onOperationComplete(operation);
    }
    FileSyncUpdater updater = recordUpdater();
    updater.setFile(written).setServerId(entry.serverId).setLastMd5(entry.md5).setDeletePath(QString()).setLastPath(entryPath);
    co_await writeSyncedRecord(updater);
    if (target != entryPath) {
        ALog(QStringLiteral("本地使用了新名称, 修改云盘名称."));
        co_await _cloudMove(false, entryPath, target, true);
    }
}

QCoro::Task<> SingleSyncTask::_cloudCreate(bool checkExisting) {
    ALog(QStringLiteral("cloudCreate"));
    if (cancelled_ || !record_) co_return;
    const QString path = required(record_->path, "record path");
    const bool isFile = record_->isFile;
    const QString name = recordPathRules().basename(path);
    if (isDsStore(name)) {
        ALog(QStringLiteral("cloudCreate return skip .DS_Store ") + name);
        co_return;
    }
    QString target = path;
    // The content of the cloud file at the target that the upload means to replace, as this task
    // saw it; any other version found there when the upload finishes is kept (see below).
    std::optional<QString> replacing;
    if (!checkExisting && cloudEntry_ && cloudEntry_->isFile == true && cloudEntry_->path && equalsIgnoreCase(*cloudEntry_->path, path))
        replacing = cloudEntry_->md5;
    if (checkExisting) {
        const std::optional<CloudResult> existing = co_await getCloudByPath(path);
        if (existing) {
            const QString existingPath = required(existing->path, "cloud path");
            if (isRootSelectedDir(path)) {
                ALog(QStringLiteral("根目录已存在,不上传!直接覆盖"));
                FileSyncUpdater updater = recordUpdater();
                updater.setFile(createFromPath(absolutePath(path), isFile)).setServerId(existing->serverId).setLastMd5(std::nullopt);
                co_await writeSyncedRecord(updater);
                co_return;
            }
            if (existing->serverId == record_->serverId) {
                if (!isFile) {
                    cloudEntry_ = existing;
                    FileSyncUpdater updater = recordUpdater();
                    updater.setFile(createFromPath(absolutePath(existingPath), false)).setServerId(existing->serverId);
                    co_await writeSyncedRecord(updater);
                    ALog(QStringLiteral("云盘已存在文件夹, 不创建!"));
                    co_return;
                }
                const QString md5 = co_await _getMd5(path, true);
                if (md5 == existing->md5) {
                    ALog(QStringLiteral("云盘已存在, 且serverId和MD5都一样. 不上传!"));
                    cloudEntry_ = existing;
                    FileSyncUpdater updater = recordUpdater();
                    updater.setFile(createFromPath(absolutePath(existingPath), true)).setServerId(existing->serverId).setLastMd5(md5);
                    co_await writeSyncedRecord(updater);
                    co_return;
                }
                replacing = existing->md5;
            } else {
                // A folder whose own entry is gone takes a folder no record claims at its path, as
                // a new one does: folders merge and each child keeps its own task. A conflict name
                // would move the local folder away from children already moved into that folder.
                if (!hasSyncRecord(*record_) || (!isFile && !cloudEntry_)) {
                    const SyncRecords byServerId = co_await store()->getByServerId(existing->serverId.value_or(QString()));
                    ALog(QStringLiteral("byServerId=%1").arg(byServerId.size()));
                    if (byServerId.empty() && existing->isFile == isFile) {
                        bool same = !isFile;
                        std::optional<QString> md5;
                        if (!isFile) {
                            ALog(QStringLiteral("本地没有同步记录, 且云盘已存在的文件夹本地无记录, 就复用文件夹. 复用文件夹!"));
                        } else {
                            md5 = co_await _getMd5(path, true);
                            same = *md5 == existing->md5;
                            if (same) ALog(QStringLiteral("云盘已存在, 且无同步记录, MD5一样.. 不上传!"));
                        }
                        if (same) {
                            if (path == existingPath || !equalsIgnoreCase(path, existingPath)) {
                                cloudEntry_ = existing;
                                FileSyncUpdater updater = recordUpdater();
                                updater.setFile(createFromPath(absolutePath(path), isFile)).setServerId(existing->serverId);
                                if (md5) updater.setLastMd5(md5);
                                co_await writeSyncedRecord(updater);
                            } else {
                                co_await localMove(false, path, existingPath, true);
                            }
                            co_return;
                        }
                    }
                }
                target = generateNewPath(isFile, path);
                ALog(QStringLiteral("云盘名称已存在, 生成新的名称:") + target);
            }
        }
    }
    if (const std::optional<ErrorCode> code = isFilter(path)) {
        ALog(QStringLiteral("跳过:") + path);
        listenerRef().onSkipped(*code, path);
        co_return;
    }
    const LocalEntity item = createFromPath(absolutePath(path), isFile);
    const std::optional<QDateTime> modified = lastModifiedSync(item);
    const std::int64_t length = lengthSync(item);
    std::optional<FileOperation> operation;
    CloudResult result;
    if (isFile) {
        if (const std::optional<QString> document = getPdfByMark(path)) {
            const std::optional<SyncRecord> documentRecord = co_await store()->get(*document);
            ALog(QStringLiteral("SingleSyncTask _cloudCreate() 对应的pdf: ") +
                 (documentRecord ? documentRecord->toString() : QStringLiteral("null")));
            if (documentRecord) {
                const TaskContext context{cloudMgr(), store(), listener(), callback(), listing_};
                const std::shared_ptr<FromLocalTask> documentTask = FileSyncDataExt::createTask(*documentRecord, context);
                co_await documentTask->run();
            }
        }
        for (bool retried = false;; retried = true) {
            operation = FileOperation(OperationType::upload, OperationSource::cloud, target);
            listenerRef().onOperation(*operation, 0, length);
            ALog(QStringLiteral("上传文件!"));
            std::optional<CloudResult> changed;
            UploadGuard guard;  // named: GCC 12 miscompiles a braced temporary in a coroutine
            guard.replacing = replacing;
            try {
                result = co_await uploadRecordFile(item.path, target, *operation, guard);
            } catch (const CloudFileChanged& met) {
                if (retried) throw;
                changed = met.found();
            }
            if (!changed) break;
            // The target took a version this task has not seen while the file went up (another
            // device, a push not handled yet): finishing would have overwritten it.
            listenerRef().onOperationComplete(*operation);
            if (changed->serverId && changed->serverId == record_->serverId && target == path) {
                // This record's own entry: both sides modified, each version kept.
                updateCloudList(*changed, db::FileEventType::modify);
                co_await _modifyAndModify();
                co_return;
            }
            // Another file took the name: the local version goes up under a conflict name.
            target = generateNewPath(true, path);
            replacing.reset();
        }
    } else {
        operation = FileOperation(OperationType::createFolder, OperationSource::cloud, target);
        listenerRef().onOperation(*operation, -1, -1);
        ALog(QStringLiteral("创建文件夹!"));
        result = co_await cloudMgr()->createFolder(target);
    }
    updateCloudList(result, db::FileEventType::create);
    FileSyncUpdater updater = recordUpdater();
    updater.setPath(path).setServerId(result.serverId).setLastMd5(result.md5).setLastModified(modified).setLastSize(length).setLastPath(path);
    co_await writeSyncedRecord(updater);
    listenerRef().onOperationComplete(operation->withServerId(result.serverId));
    if (target != path) co_await localMove(false, path, target, true);
}

}  // namespace iw::file_sync
