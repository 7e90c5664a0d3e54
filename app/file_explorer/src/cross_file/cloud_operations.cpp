/*
 * Carries out the operations on cloud entries, each of which may have two sides: a record in
 * DBFileRepository and a local counterpart below the sync root. Record paths use backslashes, and
 * insideSyncRoot or getLocalFile turns them into the slash paths handed to the disk worker.
 * Blocking file work goes through statOnDisk, runOnDisk or onDisk, while record calls are awaited
 * directly. The order of the two sides differs by operation and decides what remains when one of
 * them throws. A missing local counterpart is mostly no error, since the record alone can describe
 * the entry.
 */
#include "cloud_operations.h"

#include "file_explorer/file_names.h"
#include "disk_job.h"
#include "file_explorer/file_errors.h"
#include "local_operations.h"

#include "lib_base/alog.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "new_sync/file_manager/db_file_repository.h"
#include "new_sync/file_manager/disk_tree.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_paths.h"

#include <functional>

namespace iw::file_explorer::cloud {
namespace {

using file_sync::DBFileRepository;

const DBFileRepository& records() { return DBFileRepository::instance(); }

// Cuts at the last backslash: "Note\x" gives "Note", while "Note" gives an empty string, which
// callers take as the top level that needs no parent record.
QString folderOf(const QString& recordPath) {
    const qsizetype cut = recordPath.lastIndexOf(u'\\');
    return cut < 0 ? QString() : recordPath.left(cut);
}

QString diskFolderOf(const QString& diskPath) { return diskPath.left(diskPath.lastIndexOf(u'/')); }

FileException pathNotExist(const QString& path) {
    return FileException(iw::tr(QStringLiteral("file_explorer_file_error_path_not_exist")), path);
}

// Records for the folder and its missing parents, so a copy below it has its parent record.
QCoro::Task<> ensureFolderRecord(QString folder) {
    // An empty folder is the top level and ends here; the existence check below keeps create from
    // running for a folder that already has its record.
    if (folder.isEmpty()) co_return;
    QCoro::Task<bool> asking = records().exist(folder, false);
    if (co_await std::move(asking)) co_return;
    QCoro::Task<db::FileSyncInfoData> creating = records().create(folder, false);
    co_await std::move(creating);
}

// The path is taken by value, so the coroutine frame owns it while the disk worker runs.
QCoro::Task<FileStat> statOnDisk(QString path) {
    QCoro::Task<FileStat> reading = onDisk([path] { return local::statNow(path); });
    co_return co_await std::move(reading);
}

QCoro::Task<> runOnDisk(std::function<void()> work) {
    QCoro::Task<> running = onDisk(std::move(work));
    co_await std::move(running);
}

}  // namespace

QCoro::Task<bool> exists(FileEntity entity) {
    QCoro::Task<bool> asking = records().exist(entity.path(), entity.isFile());
    co_return co_await std::move(asking);
}

// Asks three sources in turn: the disk, the stat cached in the entity, then the record. A disk
// size of -1 means nothing was found there; a folder found on disk reports size 0. It throws only
// when no record exists either.
QCoro::Task<FileStat> stat(FileEntity entity) {
    QCoro::Task<FileStat> reading = statOnDisk(entity.getLocalFile());
    const FileStat onDiskNow = co_await std::move(reading);
    if (onDiskNow.size >= 0) co_return FileStat{entity.isFile() ? onDiskNow.size : 0, onDiskNow.modified, onDiskNow.accessed};
    if (entity.cachedStat()) co_return *entity.cachedStat();
    ALog(QStringLiteral("_getStat"));
    QCoro::Task<std::optional<db::FileSyncInfoData>> finding = records().getFile(entity.path());
    const std::optional<db::FileSyncInfoData> record = co_await std::move(finding);
    if (!record) throw pathNotExist(entity.path());
    // fromRecord passes a stat for every record, with size 0 when the record has none, so there is
    // a value to dereference.
    co_return *FileEntity::fromRecord(*record).cachedStat();
}

QCoro::Task<std::int64_t> length(FileEntity entity) {
    QCoro::Task<FileStat> reading = stat(entity);
    const FileStat info = co_await std::move(reading);
    co_return info.size;
}

QCoro::Task<std::vector<FileEntity>> list(FileEntity folder, bool recursive) {
    QCoro::Task<file_sync::SyncRecords> listing = records().listFile(folder.path(), recursive);
    const file_sync::SyncRecords listed = co_await std::move(listing);
    std::vector<FileEntity> entries;
    for (const db::FileSyncInfoData& record : listed) entries.push_back(FileEntity::fromRecord(record));
    co_return entries;
}

// Writes just the record; nothing is made on disk. The returned entity is rebuilt from the URI and
// so carries no cached stat.
QCoro::Task<FileEntity> create(FileEntity entity) {
    std::int64_t size = 0;
    if (entity.isFile()) {
        QCoro::Task<FileStat> reading = statOnDisk(entity.getLocalFile());
        // A file not yet on disk stats as -1 and is recorded with size 0.
        size = std::max<std::int64_t>(0, (co_await std::move(reading)).size);
    }
    QCoro::Task<db::FileSyncInfoData> creating = records().create(entity.path(), entity.isFile(), size);
    co_await std::move(creating);
    co_return FileEntity::fromUri(entity.uri());
}

// For a file the disk goes first, so a failed removal leaves its record unmarked. For a folder the
// records go first, so a failed marking leaves the tree on disk untouched.
QCoro::Task<FileEntity> remove(FileEntity entity) {
    const QString local = entity.getLocalFile();
    if (entity.isFile()) {
        QCoro::Task<> removing = runOnDisk([local] {
            // A missing file, or something other than a file at that path, is passed over, and the
            // record is still marked below.
            if (fileSystemOps().stat(local).type == EntryType::file) fileSystemOps().removeFile(local);
        });
        co_await std::move(removing);
        QCoro::Task<db::FileSyncInfoData> marking = records().deleteFile(entity.path());
        co_await std::move(marking);
        co_return entity;
    }
    QCoro::Task<db::FileSyncInfoData> marking = records().deleteDir(entity.path());
    const db::FileSyncInfoData first = co_await std::move(marking);
    QCoro::Task<> removing = runOnDisk([local] {
        if (fileSystemOps().stat(local).exists()) file_sync::disk_tree::removeRecursively(local);
    });
    co_await std::move(removing);
    co_return FileEntity::fromRecord(first);
}

QCoro::Task<FileEntity> rename(FileEntity entity, QString newPath) {
    const QString local = entity.getLocalFile();
    const QString target = file_sync::insideSyncRoot(newPath);
    const QString parent = folderOf(newPath);
    // The new parent counts as found when it is the top level, has a folder record, or exists on
    // disk. The disk is asked last, and only if the record is missing.
    bool parentFound = parent.isEmpty();
    if (!parentFound) {
        QCoro::Task<bool> asking = records().exist(parent, false);
        parentFound = co_await std::move(asking);
    }
    if (!parentFound) {
        QCoro::Task<FileStat> reading = statOnDisk(diskFolderOf(target));
        parentFound = (co_await std::move(reading)).size >= 0;
    }
    if (!parentFound) throw pathNotExist(entity.path());
    // The disk move comes before the record change: if it throws, the records still describe the
    // old place. With no local counterpart the job returns early and only the record is renamed.
    QCoro::Task<> moving = runOnDisk([local, target] {
        if (!fileSystemOps().stat(local).exists()) return;
        file_sync::disk_tree::makeDirectories(diskFolderOf(target));
        fileSystemOps().renameNoReplace(local, target);
    });
    co_await std::move(moving);
    QCoro::Task<db::FileSyncInfoData> renaming =
        entity.isFile() ? records().renameFile(entity.path(), newPath) : records().renameDir(entity.path(), newPath);
    co_return FileEntity::fromRecord(co_await std::move(renaming));
}

// A file is copied on disk first and recorded afterwards; a folder is copied by listing its
// records and calling this method again for each file below it.
QCoro::Task<FileEntity> copy(FileEntity entity, QString targetPath) {
    const QString local = entity.getLocalFile();
    const QString target = file_sync::insideSyncRoot(targetPath);
    if (entity.isFile()) {
        const QString name = targetPath.mid(targetPath.lastIndexOf(u'\\') + 1);
        if (const std::optional<QString> refused = getIllegalFileNameMsg(name)) throw FileException(*refused, name);
        // No value means there was no local file to copy. The record copy below is then told so
        // through has_value, and an entry without local content can still be copied.
        QCoro::Task<std::optional<std::int64_t>> copying = onDisk([local, target]() -> std::optional<std::int64_t> {
            if (fileSystemOps().stat(local).type != EntryType::file) return std::nullopt;
            file_sync::disk_tree::makeDirectories(diskFolderOf(target));
            local::copyFileNow(local, target);
            return fileSystemOps().stat(target).size;
        });
        const std::optional<std::int64_t> copiedSize = co_await std::move(copying);
        // The parent record has to exist before the copy's own record is made.
        QCoro::Task<> parentRecord = ensureFolderRecord(folderOf(targetPath));
        co_await std::move(parentRecord);
        QCoro::Task<db::FileSyncInfoData> recording =
            records().copyFile(entity.path(), targetPath, copiedSize.has_value(), copiedSize);
        const db::FileSyncInfoData record = co_await std::move(recording);
        // A returned record without a path is taken to mean that the source was not found.
        if (!record.path) throw pathNotExist(entity.path());
        co_return FileEntity::fromRecord(record);
    }
    // The records below are read before anything is written, so the loop works on a fixed list.
    QCoro::Task<std::vector<FileEntity>> listing = list(entity, true);
    const std::vector<FileEntity> below = co_await std::move(listing);
    QCoro::Task<> making = runOnDisk([target] { file_sync::disk_tree::makeDirectories(target); });
    co_await std::move(making);
    // Skips the folder's path and its separator. For "Note\a" the prefix is 7, so "Note\a\b\c.txt"
    // leaves "b\c.txt", and a target of "Copy" gives "Copy\b\c.txt".
    const qsizetype prefix = entity.path().size() + 1;
    for (const FileEntity& item : below) {
        const QString itemTarget = targetPath + u'\\' + item.path().mid(prefix);
        if (item.isFile()) {
            // The listing is already recursive, so this call takes the file branch and goes no
            // deeper.
            QCoro::Task<FileEntity> copyingItem = copy(item, itemTarget);
            co_await std::move(copyingItem);
            continue;
        }
        const QString folder = file_sync::insideSyncRoot(itemTarget);
        QCoro::Task<> folderMaking = runOnDisk([folder] { file_sync::disk_tree::makeDirectories(folder); });
        co_await std::move(folderMaking);
    }
    co_return SDirectory::fromPath(target);
}

// An entry without a record or server id counts as changed and is not hashed. Otherwise the
// content's MD5 is compared with the recorded one, so a new modification time alone is no change.
QCoro::Task<bool> hasLocalChange(FileEntity entity) {
    QCoro::Task<std::optional<db::FileSyncInfoData>> finding = records().getFile(entity.path());
    const std::optional<db::FileSyncInfoData> record = co_await std::move(finding);
    if (!record || record->serverId.value_or(QString()).isEmpty()) co_return true;
    QCoro::Task<QString> hashing = file_sync::getMD5ByStream(file_sync::createFromPath(entity.getLocalFile(), true));
    const QString md5 = co_await std::move(hashing);
    co_return md5 != record->lastMd5.value_or(QString());
}

}  // namespace iw::file_explorer::cloud
