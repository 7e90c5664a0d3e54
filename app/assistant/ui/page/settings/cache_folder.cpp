/*
 * Walks a folder tree depth first, once to add up file sizes and once to delete; sizing logs a
 * failure and goes on with what it has, while deleting passes the failure to the caller.
 */
#include "assistant/ui/page/settings/cache_folder.h"

#include "lib_base/alog.h"
#include "lib_base/sync_directory/file_system_ops.h"

#include <QDir>

namespace iw::assistant {
namespace {

qint64 sizeOf(FileSystemOps& disk, const QString& path, EntryType type) {
    if (type == EntryType::file) return disk.stat(path).size;
    if (type != EntryType::directory) return 0;  // links and the rest
    qint64 sum = 0;
    // Caught per directory: a subfolder that fails returns its partial sum, and the count of its
    // parent goes on.
    try {
        for (const DirEntry& entry : disk.list(path)) sum += sizeOf(disk, QDir(path).filePath(entry.name), entry.type);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("cache size: ") + QString::fromUtf8(error.what()), ALogMode::warning);
    }
    return sum;
}

void removeTree(FileSystemOps& disk, const QString& path, EntryType type) {
    if (type == EntryType::directory) {
        // Children go first, so that the directory is empty when its own turn comes.
        for (const DirEntry& entry : disk.list(path)) removeTree(disk, QDir(path).filePath(entry.name), entry.type);
        disk.removeDirectory(path);
    } else {
        disk.removeFile(path);  // a link goes, its target stays
    }
}

}  // namespace

qint64 cacheSizeBelow(const QString& folder) {
    FileSystemOps& disk = fileSystemOps();
    try {
        return sizeOf(disk, folder, disk.stat(folder).type);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("cache size: ") + QString::fromUtf8(error.what()), ALogMode::warning);
        return 0;
    }
}

void clearCacheFolder(const QString& folder) {
    FileSystemOps& disk = fileSystemOps();
    // A path that is a file or a link is left as it is.
    if (disk.stat(folder).type != EntryType::directory) return;
    for (const DirEntry& entry : disk.list(folder)) removeTree(disk, QDir(folder).filePath(entry.name), entry.type);
}

}  // namespace iw::assistant
