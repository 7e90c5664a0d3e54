/*
 * Answers questions about a folder before it is used for sync: whether it exists, can be written,
 * is empty enough, or can be moved from. The disk checks run as jobs on the disk worker, and the
 * caller awaits their outcome. validateForNewSelection combines them for a folder the user has
 * picked and returns either the trimmed path or a translated message.
 */
#include "lib_base/sync_directory/sync_directory_validator.h"

#include "lib_base/sync_directory/disk_worker.h"
#include "folder_work.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_layout.h"
#include "lib_base/translation.h"

namespace iw {
namespace {

using disk_worker::onDiskWorker;
using disk_worker::takeOutcome;

// Also called from checkOnDisk, so the translation lookup can happen on the worker.
SyncDirectoryValidationResult failWith(const char* key) {
    return SyncDirectoryValidationResult::failure(tr(QString::fromLatin1(key)));
}

// Everything after the length check, on the worker: existence, probe, emptiness.
std::optional<SyncDirectoryValidationResult> checkOnDisk(FileSystemOps& fs, const QString& path) {
    // An existing folder has to be writable and effectively empty. One that does not exist yet
    // passes if its parent exists and is writable.
    if (folder_work::isDirectory(fs, path)) {
        if (!folder_work::probeWritable(fs, path)) return failWith("assistant_sync_directory_error_permission_denied");
        if (!folder_work::isEffectivelyEmpty(fs, path)) return failWith("assistant_sync_directory_error_not_empty");
        return std::nullopt;
    }
    // A file in the folder's place cannot become the folder.
    if (folder_work::existsAt(fs, path)) return failWith("assistant_sync_directory_error_not_found");
    const QString parent = platformPathRules().parent(path);
    // Only the last part of a path may be missing: with /a present and /a/b absent, /a/b passes
    // and /a/b/c fails. A path with no parent, or one that is its own parent, fails too.
    if (parent.isEmpty() || parent == path || !folder_work::isDirectory(fs, parent))
        return failWith("assistant_sync_directory_error_not_found");
    if (!folder_work::probeWritable(fs, parent)) return failWith("assistant_sync_directory_error_permission_denied");
    return std::nullopt;
}

}  // namespace

QCoro::Task<bool> SyncDirectoryValidator::checkExists(QString path) {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, path] { return folder_work::isDirectory(*fs, path); });
    co_return takeOutcome(co_await job);
}

QCoro::Task<bool> SyncDirectoryValidator::checkPermission(QString path) {
    FileSystemOps* fs = &fileSystemOps();
    // The write probe runs only when the folder exists.
    auto job = onDiskWorker([fs, path] { return folder_work::isDirectory(*fs, path) && folder_work::probeWritable(*fs, path); });
    co_return takeOutcome(co_await job);
}

QCoro::Task<SyncDirectoryValidationResult> SyncDirectoryValidator::validateForNewSelection(QString chosen,
                                                                                             QString current) {
    const QString path = chosen.trimmed();
    // The limit is on UTF-8 bytes, not characters: 100 letters "é" count as 200. Testing it first
    // spares an overlong path the trip to the disk.
    if (path.toUtf8().size() > maxSyncPathUtf8Bytes) co_return failWith("assistant_sync_directory_error_path_too_long");
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, path] { return checkOnDisk(*fs, path); });
    if (std::optional<SyncDirectoryValidationResult> failed = takeOutcome(co_await job)) co_return *failed;
    // The current folder itself passes: the caller decides what choosing it again means.
    if (!current.trimmed().isEmpty() && arePathsMutuallyNested(path, current))
        co_return failWith("assistant_sync_directory_error_nested_path");
    co_return SyncDirectoryValidationResult::success(path);
}

// Tests whether the files to be moved can be read. The folder itself is listed one level deep and
// each standard subfolder all the way down; a subfolder that does not exist is no obstacle.
QCoro::Task<bool> SyncDirectoryValidator::canMigrateFrom(QString path) {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, path] {
        if (!folder_work::isDirectory(*fs, path) || !folder_work::canList(*fs, path, folder_work::Depth::direct))
            return false;
        for (const QString& name : standardSubdirectories()) {
            const QString sub = platformPathRules().join(path, name);
            if (folder_work::isDirectory(*fs, sub) && !folder_work::canList(*fs, sub, folder_work::Depth::recursive))
                return false;
        }
        return true;
    });
    co_return takeOutcome(co_await job);
}

QCoro::Task<bool> SyncDirectoryValidator::isEffectivelyEmpty(QString path) {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, path] { return folder_work::isEffectivelyEmpty(*fs, path); });
    co_return takeOutcome(co_await job);
}

QCoro::Task<> SyncDirectoryValidator::clearDirectoryContents(QString path) {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, path] { folder_work::clearDirectoryContents(*fs, path); });
    takeOutcome(co_await job);
}

// True in either direction: /a and /a/b are nested whichever comes first, while /a/b and /a/c are
// not.
bool SyncDirectoryValidator::arePathsMutuallyNested(const QString& a, const QString& b) {
    const PathRules& rules = platformPathRules();
    return rules.isInside(a, b) || rules.isInside(b, a);
}

// The iw:: prefix picks the free function; without it the method would call itself.
bool SyncDirectoryValidator::isIgnorableDirEntry(const QString& name) { return iw::isIgnorableDirEntry(name); }

}  // namespace iw
