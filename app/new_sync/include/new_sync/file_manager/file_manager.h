#pragma once
// The local file operations: the only way the sync engine changes the sync folder. Each change
// the folder watcher will see is announced to the engine write filter first, so the watcher
// drops it; a failed operation withdraws exactly the announcements it made. Entities carry
// absolute disk paths (a record path is joined onto the sync root).
//
// Every path an operation changes must lie inside the sync root or inside the sync cache
// folder; otherwise it fails with SyncException PATH_ILLEGAL before it touches the disk.
// Disk work runs on the disk worker; the operations are coroutines of the UI thread.

#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_errors.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::file_sync {

// Filled by delete_ with the record path of every entity it removed, children first.
using DeletedPaths = std::shared_ptr<QStringList>;
// Reports a file in use: (FILE_IN_USE, source path, "").
using MoveCallback = std::function<void(ErrorCode code, const QString& path, const QString& message)>;

// False (nothing announced) when the folder exists; else creates it with its parents (only
// the folder itself is announced) and answers true. Creation errors propagate.
QCoro::Task<bool> createFolder(LocalEntity folder);
// Moves an existing file or folder to the trash, deleting it for good when that fails; does
// nothing for a missing path. SYSTEM_DELETE_ERROR with the path when both fail.
QCoro::Task<> deleteFile(LocalEntity entity);
// Deletes an entity, a folder's entries one by one first (in path order, children before
// their folder), appending each removed path to `deleted`. A missing entity is only logged.
QCoro::Task<> delete_(LocalEntity entity, DeletedPaths deleted);
// Copies a file over any target. False, its announcements withdrawn, when the source is
// missing or a step fails; true without disk access when both paths are the same text.
QCoro::Task<bool> copy(LocalEntity source, LocalEntity target);
// Renames, replacing a file target; falls back to copyDelete when the rename is refused for a
// reason other than the file being in use. A file in use goes to the callback and gives false.
// False withdraws the announcements. Errors before the rename propagate.
QCoro::Task<bool> moveTo(LocalEntity source, LocalEntity target, MoveCallback callback = {});
// moveTo out of a name the folder watcher passes over (a temporary ".tmp_" sibling): the watcher
// drops such a rename whole, so nothing would use up the move's registrations, and left in place
// they would swallow the user's own create or move of the target for a minute. They are taken
// back once the rename is done. A source of any other name moves as with moveTo.
QCoro::Task<bool> moveFromIgnoredName(LocalEntity source, LocalEntity target);
// moveTo between the entities found at the two paths now (createFromPath).
QCoro::Task<bool> moveToByPath(QString source, QString target);
// Copies a file or folder to the target path, then deletes the source (to the trash; a source
// inside the sync cache for good). Answers the new entity, or the source when it is missing.
// Errors propagate with the source whole; UNKNOWN for an entity that is neither kind.
QCoro::Task<LocalEntity> copyDelete(LocalEntity entity, QString target);

// The upload folder of the sync cache, created when missing; it and the sync cache folder get
// mode 0700.
QCoro::Task<LocalEntity> getUploadTempPath();
// The path of the download temporary file of a record path and a cloud content hash (the
// download folder created and set to 0700 with the sync cache folder, the file not):
// md5(hash) + "_" + md5(path), over UTF-16 low bytes.
QCoro::Task<QString> createDownloadTempFile(QString localPath, QString contentHash);
// Nothing to clean today; completes at once.
QCoro::Task<> deleteSyncCache();

}  // namespace iw::file_sync
