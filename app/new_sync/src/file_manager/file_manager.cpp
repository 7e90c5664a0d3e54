/*
 * Creates, copies, moves and deletes files and folders on disk, confined to the sync root and the
 * sync cache. Paths given by a caller are first made canonical and checked, then the blocking disk
 * calls run on the disk worker while the coroutine waits. Expected watcher events are registered
 * with FileWatchEventFilter ahead of the write that causes them, and withdrawn when that write
 * fails. A move tries a rename and falls back to copying and then deleting the source; a deletion
 * tries the trash and falls back to removing for good.
 */
#include "new_sync/file_manager/file_manager.h"

#include "new_sync/file_manager/disk_tree.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/md5_text.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"
#include "lib_base/log_safe.h"
#include "lib_base/sync_directory/disk_worker.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/sync_directory/path_rules.h"

#include <QFileInfo>

#include <array>
#include <cerrno>

namespace iw::file_sync {
namespace {

using disk_worker::onDiskWorker;
using disk_worker::takeOutcome;

// The canonical disk form of a path an operation may change; PATH_ILLEGAL when it lies
// neither inside the sync root nor inside the sync cache.
QString changeablePath(const QString& path) {
    const PathRules& rules = platformPathRules();
    // Both sides of the inside check are canonical, so two notations of one folder do not make it
    // fail. While no root is set, only paths in the sync cache pass.
    const QString disk = rules.canonical(absolutePath(path));
    const std::optional<QString> root = rootPathIfSet();
    if (root && rules.isInside(disk, rules.canonical(*root))) return disk;
    if (insideSyncCache(disk)) return disk;
    throw SyncException(ErrorCode::PATH_ILLEGAL, path);
}

QString parentOf(const QString& path) { return QFileInfo(path).path(); }

// The record path of a removed entity for the caller's list (the disk path outside the root).
QString listedPath(const QString& disk) {
    const std::optional<QString> root = rootPathIfSet();
    const std::optional<QString> relative = root ? recordPathBelow(*root, disk) : std::nullopt;
    // The root itself has an empty relative path and is listed by its disk path, like anything
    // outside the root.
    return relative && !relative->isEmpty() ? normalizePath(*relative) : disk;
}

QCoro::Task<EntryInfo> statOnWorker(QString path) {
    // The lambda copies the path, so the job on the worker does not reach into this coroutine's
    // frame.
    auto job = onDiskWorker([path] { return fileSystemOps().stat(path); });
    co_return takeOutcome(co_await job);
}

// The folders an operation makes on its way are the engine's writes too: announced, their
// creates neither reach the intake as the user's nor pair with a user's delete into a rename.
QCoro::Task<> makeDirectoriesOnWorker(QString folder) {
    // The missing folders have to be found before any is made, since afterwards none would be
    // missing, and their filters have to stand before the watcher can see the creates.
    auto finding = onDiskWorker([folder] { return disk_tree::missingFolders(folder); });
    const std::vector<QString> missing = takeOutcome(co_await finding);
    std::vector<WatchFilterRegistration> registered;
    // Only registrations that addFilter accepted are collected, so a failure does not withdraw one
    // that this call did not add.
    for (const QString& made : missing)
        if (FileWatchEventFilter::instance().addFilter(made, FileWatchEventType::create)) registered.emplace_back(made, FileWatchEventType::create);
    auto making = onDiskWorker([folder] { disk_tree::makeDirectories(folder); });
    auto outcome = co_await making;
    // Without the withdrawal, a filter for a folder that was never made would stay behind and
    // could swallow a later create by the user.
    if (outcome.error) withdrawWatchFilters(registered);
    takeOutcome(std::move(outcome));
}

bool isFileInUse(int code) { return code == EBUSY || code == ETXTBSY; }

// The source of copyDelete goes: a temporary file of the sync cache for good, anything else
// through delete_ (to the trash).
QCoro::Task<> removeMovedSource(LocalEntity source) {
    if (insideSyncCache(source.path)) {
        auto job = onDiskWorker([path = source.path] { disk_tree::removeRecursively(path); });
        takeOutcome(co_await job);
        co_return;
    }
    // The list of deleted paths is a throwaway here: the caller of a move does not receive it.
    co_await delete_(std::move(source), std::make_shared<QStringList>());
}

}  // namespace

// Makes the folder along with any missing parents and answers whether it did so.
QCoro::Task<bool> createFolder(LocalEntity folder) {
    const QString path = changeablePath(folder.path);
    const EntryInfo info = co_await statOnWorker(path);
    // Whatever already stands at the path, even a file, is left alone and answered with false.
    if (info.exists()) co_return false;
    co_await makeDirectoriesOnWorker(path);
    co_return true;
}

// Removes one entry in two attempts, first to the trash, then for good, and throws
// SYSTEM_DELETE_ERROR only when both fail. A path that does not exist counts as done. Despite the
// name, a folder is accepted too and goes with its contents.
QCoro::Task<> deleteFile(LocalEntity entity) {
    const QString path = changeablePath(entity.path);
    const EntryInfo info = co_await statOnWorker(path);
    if (!info.exists()) co_return;
    // Registered before the disk is touched, so the watcher's delete event finds the filter in
    // place. After a success it stays for that event.
    const bool registered = FileWatchEventFilter::instance().addFilter(path, FileWatchEventType::delete_);

    auto trashing = onDiskWorker([path] { fileSystemOps().moveToTrash(path); });
    auto trashed = co_await trashing;
    // The failure is read from the outcome instead of being caught, because co_await is not
    // allowed inside a catch handler and the second attempt below has to await.
    if (!trashed.error) co_return;
    try {
        std::rethrow_exception(trashed.error);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("delete windows recycle bin: ") + path + QStringLiteral("  error ") + QString::fromUtf8(error.what()));
    }
    auto removing = onDiskWorker([path] { disk_tree::removeRecursively(path); });
    auto removed = co_await removing;
    if (!removed.error) co_return;
    try {
        std::rethrow_exception(removed.error);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("delete deleteSync: ") + path + QStringLiteral("  error ") + QString::fromUtf8(error.what()));
    }
    // Nothing was deleted, so no event will use up the filter; it is removed only if this call
    // added it.
    if (registered) FileWatchEventFilter::instance().removeFilter(path, FileWatchEventType::delete_);
    throw SyncException(ErrorCode::SYSTEM_DELETE_ERROR, path);
}

// Deletes an entry, a folder after its contents, and appends each removed path to the shared list.
// What the disk reports, not entity.kind, decides whether the path is treated as a folder.
QCoro::Task<> delete_(LocalEntity entity, DeletedPaths deleted) {
    const QString path = changeablePath(entity.path);
    const EntryInfo info = co_await statOnWorker(path);
    if (!info.exists()) {
        ALog(QStringLiteral("delete: ") + path + QStringLiteral(" does not exist!!!"));
        co_return;
    }
    if (info.type == EntryType::directory) {
        auto listing = onDiskWorker([path] { return disk_tree::listRecursively(path); });
        const std::vector<disk_tree::TreeEntry> entries = takeOutcome(co_await listing);
        // The listing covers all depths, parents first, and the call for a subfolder already
        // deletes what lies below it. For a and a/x, the call for a removes a/x and then a; when
        // the loop reaches a/x it no longer exists, so it is logged and not listed twice.
        for (const disk_tree::TreeEntry& entry : entries) {
            const LocalEntity child = createFromPath(entry.path, entry.type != EntryType::directory);
            co_await delete_(child, deleted);
        }
    }
    const LocalEntity self{path, entity.kind};
    co_await deleteFile(self);
    // Appended only once deleteFile has returned, so if it throws, the list still holds just what
    // is gone.
    deleted->append(listedPath(path));
    ALog(QStringLiteral("delete: ") + path + QStringLiteral("  deleteList") + deleted->join(QStringLiteral(", ")));
}

// Copies one file and answers whether it did. Disk failures are logged and become false, but a
// path outside the permitted folders still throws, because it is checked before the try block.
QCoro::Task<bool> copy(LocalEntity source, LocalEntity target) {
    // The paths are compared as given, before the permission check, and an equal pair succeeds
    // without touching the disk.
    if (source.path == target.path) {
        ALog(QStringLiteral("copy path is common ,return true"));
        co_return true;
    }
    const QString from = changeablePath(source.path);
    const QString to = changeablePath(target.path);
    ALog(QStringLiteral("copy:") + from + QStringLiteral(" -> ") + to);

    std::vector<WatchFilterRegistration> registered;
    bool copied = false;
    try {
        co_await makeDirectoriesOnWorker(parentOf(to));
        const EntryInfo info = co_await statOnWorker(from);
        // Only a file is copied: a folder or a missing source ends with false, after the target's
        // parent folders have been made.
        if (info.type == EntryType::file) {
            // Writing a copy can show up at the watcher both as a create and as a modify of the
            // target, so both are registered.
            static constexpr std::array<FileWatchEventType, 2> announced{FileWatchEventType::create, FileWatchEventType::modify};
            for (const FileWatchEventType type : announced)
                if (FileWatchEventFilter::instance().addFilter(to, type)) registered.emplace_back(to, type);
            auto job = onDiskWorker([from, to] { fileSystemOps().copyFile(from, to); });
            takeOutcome(co_await job);
            copied = true;
        }
    } catch (const std::exception& error) {
        ALog(QStringLiteral("copy error ") + QString::fromUtf8(error.what()));
    }
    if (!copied) withdrawWatchFilters(registered);
    co_return copied;
}

namespace {

// What a move did: whether it took, whether a rename did it (not the copy of the fallback), and
// the write-filter registrations it left for the watcher (none when it failed: withdrawn).
struct MoveOutcome {
    bool moved = false;
    bool renamed = false;
    std::vector<WatchFilterRegistration> registered;
};

// Moves an entry and reports how it went, leaving the filters to the caller's judgement. The
// callback is used only for a source that is in use; other disk failures of the rename or the
// fallback are logged and show as moved being false.
QCoro::Task<MoveOutcome> moveAnnounced(LocalEntity source, LocalEntity target, MoveCallback callback) {
    ALog(QStringLiteral("moveTo:from=") + source.path + QStringLiteral(" to=") + target.path);
    const QString from = changeablePath(source.path);
    const QString to = changeablePath(target.path);
    const EntryInfo sourceInfo = co_await statOnWorker(from);
    if (!sourceInfo.exists()) {
        ALog(from + QStringLiteral(" does not exist!!!"));
        co_return MoveOutcome{};
    }
    // The disk refuses a folder's rename below itself, and the copy fallback would copy the
    // folder into itself and then trash the whole folder, copy included.
    if (sourceInfo.type == EntryType::directory && platformPathRules().isInside(to, from)) {
        ALog(QStringLiteral("moveTo refused, the target lies below the folder: ") + to, ALogMode::warning);
        co_return MoveOutcome{};
    }
    co_await makeDirectoriesOnWorker(parentOf(to));
    const EntryInfo targetInfo = co_await statOnWorker(to);
    // On a case-sensitive disk two spellings can be two entries: replacing another entry is an
    // overwrite even when the names differ only in case.
    const bool caseOnly = from != to && equalsIgnoreCase(from, to);
    // Device and inode tell whether both spellings name one entry. Report.txt to report.txt on a
    // case-insensitive disk finds the source itself, so it is no overwrite; if both exist
    // separately the inodes differ and it is one. A move onto an existing b.txt from a.txt is an
    // overwrite in any case.
    const bool sameEntry = targetInfo.exists() && targetInfo.device == sourceInfo.device && targetInfo.inode == sourceInfo.inode;
    const bool overwrite = targetInfo.exists() && (!caseOnly || !sameEntry);
    // The filters go in after the target's existence is known, since they depend on overwrite, and
    // before the rename, which triggers the events.
    const std::vector<WatchFilterRegistration> registered = registerMoveWatchFilters(overwrite, from, to);

    auto renaming = onDiskWorker([from, to] { fileSystemOps().rename(from, to); });
    auto renamed = co_await renaming;
    bool moved = !renamed.error;
    if (moved) {
        ALog(QStringLiteral("moveTo:") + to);
    } else {
        // An exception that carries no system error code leaves 0 here, which is not an in-use
        // code, so it leads to the copy fallback.
        int code = 0;
        try {
            std::rethrow_exception(renamed.error);
        } catch (const FileSystemError& error) {
            code = error.code();
            ALog(QStringLiteral(" moveTo() exception ") + QString::fromUtf8(error.what()));
        } catch (const std::exception& error) {
            ALog(QStringLiteral(" moveTo() exception ") + QString::fromUtf8(error.what()));
        }
        // A file in use is not copied instead: the callback is told and the move counts as failed.
        if (isFileInUse(code)) {
            if (callback) callback(ErrorCode::FILE_IN_USE, from, QString());
        } else {
            // This path also serves moves that a rename cannot do at all, such as one between two
            // file systems.
            std::exception_ptr fallbackError;
            const LocalEntity moving = createFromPath(from, sourceInfo.type != EntryType::directory);
            try {
                co_await copyDelete(moving, to);
                moved = true;
            } catch (...) {
                fallbackError = std::current_exception();
            }
            if (fallbackError) {
                try {
                    std::rethrow_exception(fallbackError);
                } catch (const std::exception& error) {
                    ALog(QStringLiteral(" copyDelete() exception ") + QString::fromUtf8(error.what()));
                }
            }
        }
    }
    MoveOutcome outcome;
    outcome.moved = moved;
    // Stays false when the copy fallback did the move, which moveFromIgnoredName needs to tell
    // apart.
    outcome.renamed = !renamed.error;
    if (moved) {
        outcome.registered = registered;
    } else {
        withdrawWatchFilters(registered);
    }
    co_return outcome;
}

}  // namespace

QCoro::Task<bool> moveTo(LocalEntity source, LocalEntity target, MoveCallback callback) {
    const MoveOutcome outcome = co_await moveAnnounced(std::move(source), std::move(target), std::move(callback));
    co_return outcome.moved;
}

// Moves like moveTo, but takes the filters back at once when a rename moved a source with an
// editor's lock or temporary name. After the copy fallback, or for any other source, they stay for
// the watcher.
QCoro::Task<bool> moveFromIgnoredName(LocalEntity source, LocalEntity target) {
    // Read first, because the next statement moves source away.
    const bool ignoredSource = isEditorLockOrTempPath(source.path);
    const MoveOutcome outcome = co_await moveAnnounced(std::move(source), std::move(target), {});
    if (outcome.renamed && ignoredSource) withdrawWatchFilters(outcome.registered);
    co_return outcome.moved;
}

QCoro::Task<bool> moveToByPath(QString source, QString target) {
    const LocalEntity from = createFromPath(absolutePath(source));
    const LocalEntity to = createFromPath(absolutePath(target));
    const bool moved = co_await moveTo(from, to);
    co_return moved;
}

// Copies the entity to the target, then removes the source, and returns the entity at its new
// place. The entity's kind picks the branch; one that is neither file nor directory throws
// UNKNOWN. The target's own events are not registered here, so a caller that needs them filtered
// has to do that beforehand, as moveAnnounced does.
QCoro::Task<LocalEntity> copyDelete(LocalEntity entity, QString target) {
    ALog(QStringLiteral(" copyDelete()"));
    const QString from = changeablePath(entity.path);
    const QString to = changeablePath(target);
    if (entity.isFile()) {
        const EntryInfo info = co_await statOnWorker(from);
        if (!info.exists()) {
            ALog(QStringLiteral("Source file does not exist: ") + from);
            co_return entity;
        }
        co_await makeDirectoriesOnWorker(parentOf(to));
        auto job = onDiskWorker([from, to] { fileSystemOps().copyFile(from, to); });
        // A failed copy has to throw here, before the source is removed, or the only complete file
        // would be lost.
        takeOutcome(co_await job);
        const LocalEntity moved{from, LocalEntity::Kind::file};
        co_await removeMovedSource(moved);
        ALog(QStringLiteral("File moved successfully from ") + from + QStringLiteral(" to ") + to);
        co_return LocalEntity{to, LocalEntity::Kind::file};
    }
    if (entity.isDirectory()) {
        const EntryInfo info = co_await statOnWorker(from);
        if (!info.exists()) {
            ALog(QStringLiteral("Source directory does not exist: ") + from);
            co_return entity;
        }
        // The target folder is the move's own, announced with it.
        auto job = onDiskWorker([from, to] {
            disk_tree::makeDirectories(to);
            for (const disk_tree::TreeEntry& entry : disk_tree::listRecursively(from)) {
                // With from /s/a and to /t/b, the entry /s/a/x/y.txt keeps its tail /x/y.txt and
                // lands at /t/b/x/y.txt. The sorted listing has x before x/y.txt, so the folder
                // exists when the file is copied.
                const QString copyPath = to + entry.path.mid(from.size());
                if (entry.type == EntryType::file) fileSystemOps().copyFile(entry.path, copyPath);
                else if (entry.type == EntryType::directory) disk_tree::makeDirectories(copyPath);
            }
        });
        // As with a file, an error in any part of the copy has to stop the move before the source
        // goes.
        takeOutcome(co_await job);
        const LocalEntity moved{from, LocalEntity::Kind::directory};
        co_await removeMovedSource(moved);
        ALog(QStringLiteral("Directory moved successfully from ") + from + QStringLiteral(" to ") + to);
        co_return LocalEntity{to, LocalEntity::Kind::directory};
    }
    throw SyncException(ErrorCode::UNKNOWN, from);
}

// Made with the folders on the way, the owner's alone.
QCoro::Task<> makeSyncCacheFolder(QString folder) {
    co_await makeDirectoriesOnWorker(folder);
    auto restricting = onDiskWorker([folder] { restrictSyncCacheFolders(folder); });
    takeOutcome(co_await restricting);
}

QCoro::Task<LocalEntity> getUploadTempPath() {
    const QString folder = uploadCacheFolder();
    co_await makeSyncCacheFolder(folder);
    co_return LocalEntity{folder, LocalEntity::Kind::directory};
}

// Makes the download folder and returns a path in it; the file itself is not created here. The
// name is built only from the two arguments, so the same content hash and local path lead to the
// same file again, and a partial download can be found by asking once more.
QCoro::Task<QString> createDownloadTempFile(QString localPath, QString contentHash) {
    const QString folder = downloadCacheFolder();
    co_await makeSyncCacheFolder(folder);
    ALog(QStringLiteral("createDownloadFile localPath:") + logSafe(localPath) + QStringLiteral("  ") + logSafe(contentHash));
    co_return folder + u'/' + md5OfCodeUnitLowBytes(contentHash) + u'_' + md5OfCodeUnitLowBytes(localPath);
}

QCoro::Task<> deleteSyncCache() { co_return; }

}  // namespace iw::file_sync
