/*
 * Carries out the operations on local entries. The coroutines copy what they need out of the
 * entity, run one blocking job on the disk worker and build the resulting entity after it ends.
 * The Now functions hold the blocking part, so that code already on the worker, such as the cloud
 * copy, can call them directly. A missing path is reported as size -1 by the stat functions and
 * not as an exception.
 */
#include "local_operations.h"

#include "file_explorer/file_names.h"
#include "disk_job.h"
#include "file_explorer/file_errors.h"

#include "lib_base/alog.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "new_sync/file_manager/disk_tree.h"

#include <cerrno>

namespace iw::file_explorer::local {
namespace {

QDateTime timeOf(const timespec& at) {
    // Keeps whole milliseconds: 1 s and 500000000 ns give 1500, and a remainder below 1000000 ns
    // is dropped.
    return QDateTime::fromMSecsSinceEpoch(qint64(at.tv_sec) * 1000 + at.tv_nsec / 1000000, Qt::UTC);
}

FileStat statOf(const EntryInfo& info) {
    // Size -1 is the mark for a missing entry that callers test with size >= 0; an empty file has
    // size 0 and stays distinct from it.
    if (!info.exists()) return FileStat{-1, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)};
    const QDateTime modified = timeOf(info.modified);
    // The accessed time is filled with the modified time, and a folder's own size is reported as
    // 0.
    return FileStat{info.type == EntryType::directory ? 0 : info.size, modified, modified};
}


// Everything but a directory becomes a file entity, including a symbolic link met in a listing.
FileEntity entityOf(const QString& path, EntryType type, std::optional<FileStat> stat = std::nullopt) {
    if (type == EntryType::directory) return FileEntity(EntityKind::localDirectory, path, stat);
    return FileEntity(EntityKind::localFile, path, stat);
}

FileEntity sameKind(const FileEntity& entity, const QString& path) {
    return entity.isFile() ? SFile::fromPath(path) : SDirectory::fromPath(path);
}

}  // namespace

FileStat statNow(const QString& path) { return statOf(fileSystemOps().stat(path, LinkMode::follow)); }

QCoro::Task<bool> exists(FileEntity entity) {
    const QString path = entity.path();
    QCoro::Task<EntryType> typing = onDisk([path] { return fileSystemOps().stat(path, LinkMode::follow).type; });
    const EntryType type = co_await std::move(typing);
    // The kind has to match as well: a file entity whose path now holds a folder does not exist.
    co_return type == (entity.isFile() ? EntryType::file : EntryType::directory);
}

QCoro::Task<FileStat> stat(FileEntity entity) {
    // A cached stat is returned without touching the disk, so it shows the state at listing time.
    if (entity.cachedStat()) co_return *entity.cachedStat();
    const QString path = entity.path();
    QCoro::Task<FileStat> reading = onDisk([path] { return statNow(path); });
    co_return co_await std::move(reading);
}

// A missing file gives -1 here, whereas cloud::length throws when neither disk, cache nor record
// knows the entry.
QCoro::Task<std::int64_t> length(FileEntity entity) {
    QCoro::Task<FileStat> reading = stat(entity);
    const FileStat info = co_await std::move(reading);
    co_return info.size;
}

// The plain listing reads the info along with the names, so its entities carry a cached stat.
// Entities from the recursive listing have none, and a later stat reads the disk.
QCoro::Task<std::vector<FileEntity>> list(FileEntity folder, bool recursive) {
    const QString path = folder.path();
    QCoro::Task<std::vector<FileEntity>> listing = onDisk([path, recursive] {
        std::vector<FileEntity> entries;
        if (recursive) {
            for (const file_sync::disk_tree::TreeEntry& entry : file_sync::disk_tree::listRecursively(path))
                entries.push_back(entityOf(entry.path, entry.type));
            return entries;
        }
        const std::vector<ListedEntry> listed = fileSystemOps().listWithInfo(path, LinkMode::noFollow);
        entries.reserve(listed.size());
        for (const ListedEntry& entry : listed)
            entries.push_back(entityOf(platformPathRules().join(path, entry.name), entry.info.type, statOf(entry.info)));
        return entries;
    });
    co_return co_await std::move(listing);
}

QCoro::Task<FileEntity> create(FileEntity entity) {
    // Only folders can be made here; the error reaches the caller when the task is awaited.
    if (entity.isFile()) throw NotImplementedError();
    const QString path = entity.path();
    QCoro::Task<> making = onDisk([path] { file_sync::disk_tree::makeDirectories(path); });
    co_await std::move(making);
    co_return SDirectory::fromPath(path);
}

QCoro::Task<FileEntity> remove(FileEntity entity) {
    const QString path = entity.path();
    QCoro::Task<> removing = onDisk([path] {
        try {
            fileSystemOps().moveToTrash(path);
        } catch (...) {
            ALog(QStringLiteral("LocalFileSystem delete() windows recycle bin failed: ") + errorText(std::current_exception()),
                 ALogMode::error);
            file_sync::disk_tree::removeRecursively(path);
        }
    });
    co_await std::move(removing);
    co_return sameKind(entity, path);
}

QCoro::Task<FileEntity> rename(FileEntity entity, QString newPath) {
    const QString from = entity.path();
    QCoro::Task<> renaming = onDisk([from, newPath] {
        FileSystemOps& ops = fileSystemOps();
        const EntryInfo source = ops.stat(from);
        const EntryInfo target = ops.stat(newPath);
        // A file system that ignores case finds the entry itself at a name differing in case.
        const bool itself = target.exists() && target.device == source.device && target.inode == source.inode;
        // For "a.txt" to "A.txt" on such a file system, device and inode are equal and the
        // no-replace form would find the name taken by the entry itself. In other cases an
        // existing target must not be overwritten.
        if (itself) ops.rename(from, newPath);
        else ops.renameNoReplace(from, newPath);
    });
    co_await std::move(renaming);
    co_return sameKind(entity, newPath);
}

void copyFileNow(const QString& from, const QString& to) {
    const QString name = to.mid(to.lastIndexOf(u'/') + 1);
    // The name is checked before the disk is touched, so a refused name leaves nothing behind.
    if (const std::optional<QString> refused = getIllegalFileNameMsg(name)) throw FileException(*refused, name);
    fileSystemOps().copyFileNoReplace(from, to);
}

void copyDirectoryNow(const QString& from, const QString& to) {
    // The whole tree is read first, so a copy into the source itself never copies itself.
    const std::vector<file_sync::disk_tree::TreeEntry> tree = file_sync::disk_tree::listRecursively(from);
    FileSystemOps& ops = fileSystemOps();
    // An existing target is refused up front, so the copy is not merged into a folder already
    // there.
    if (ops.stat(to).exists()) throw FileSystemError(FsOp::makeDirectory, to, EEXIST);
    file_sync::disk_tree::makeDirectories(to);
    for (const file_sync::disk_tree::TreeEntry& entry : tree) {
        // The remainder of the entry's path brings its own separator: from "/a", "/a/b/c" leaves
        // "/b/c", and a target of "/x" gives "/x/b/c". The source path must therefore not end with
        // a slash.
        const QString target = to + entry.path.mid(from.size());
        // A file's parent must exist by the time it is copied, so the listing has to name folders
        // before their contents.
        if (entry.type == EntryType::directory) file_sync::disk_tree::makeDirectories(target);
        else if (entry.type == EntryType::file) ops.copyFile(entry.path, target);
    }
}

QCoro::Task<FileEntity> copy(FileEntity entity, QString targetPath) {
    const QString from = entity.path();
    const bool isFile = entity.isFile();
    QCoro::Task<> copying = onDisk([from, targetPath, isFile] {
        if (isFile) copyFileNow(from, targetPath);
        else copyDirectoryNow(from, targetPath);
    });
    co_await std::move(copying);
    co_return sameKind(entity, targetPath);
}

}  // namespace iw::file_explorer::local
