/*
 * Describes a path as a file, a directory or neither, and reads a file's time, size and MD5 from
 * disk. An entity keeps the kind it was built with, while the readers look at the disk again on
 * each call, so the two can differ once the disk changes.
 */
#include "new_sync/utils/local_entity.h"

#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"
#include "sync_base/transfer/digests.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::file_sync {
namespace {

bool isExistingFile(const LocalEntity& entity) {
    const QFileInfo info(entity.path);
    return info.exists() && info.isFile();
}

}  // namespace

// A given isFile is taken at its word with no look at the disk; without it, a path where nothing
// exists counts as a file.
LocalEntity createFromPath(const QString& path, std::optional<bool> isFile) {
    if (isFile) return {path, *isFile ? LocalEntity::Kind::file : LocalEntity::Kind::directory};
    return {path, QFileInfo(path).isDir() ? LocalEntity::Kind::directory : LocalEntity::Kind::file};
}

LocalEntity entityOnDisk(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return {path, LocalEntity::Kind::directory};
    if (info.isFile()) return {path, LocalEntity::Kind::file};
    return {path, LocalEntity::Kind::other};
}

bool existsAs(const QString& diskPath, bool isFile) {
    const LocalEntity found = entityOnDisk(diskPath);
    return isFile ? found.isFile() : found.isDirectory();
}

std::optional<QDateTime> lastModifiedSync(const LocalEntity& entity) {
    if (!isExistingFile(entity)) return std::nullopt;
    return QFileInfo(entity.path).lastModified();
}

// A missing file and a directory give 0, just as an empty file does; lastModifiedSync tells them
// apart by returning no value for the first two.
std::int64_t lengthSync(const LocalEntity& entity) { return isExistingFile(entity) ? QFileInfo(entity.path).size() : 0; }

QString relativePath(const LocalEntity& entity) { return relativePath(entity.path); }

// The hash runs on a pool thread while the caller is suspended. The entity is taken by value so
// that the coroutine's own copy lives through the wait.
QCoro::Task<QString> getMD5ByStream(LocalEntity entity) {
    QFuture<std::optional<QString>> hashing = QtConcurrent::run(sync_base::fileMd5, entity.path);
    const std::optional<QString> digest = co_await hashing;
    if (!digest) throw SyncException(ErrorCode::FILE_NOT_EXIST, entity.path, QStringLiteral("cannot read the file"));
    co_return *digest;
}

}  // namespace iw::file_sync
