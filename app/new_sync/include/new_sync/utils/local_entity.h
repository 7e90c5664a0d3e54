#pragma once
// Entries of the local disk as the sync sees them, and the small probes on them. The probes
// that block do one file-system call each; hashing runs on a worker.

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace iw::file_sync {

// A path on disk with the kind it was made as (a listing gives other for a broken link, a
// socket and the like).
struct LocalEntity {
    enum class Kind { file, directory, other };
    QString path;  // absolute
    Kind kind = Kind::file;

    bool isFile() const { return kind == Kind::file; }
    bool isDirectory() const { return kind == Kind::directory; }
    bool operator==(const LocalEntity&) const = default;
};

// Without isFile: a directory when one exists at the path now, else a file. With it: that kind,
// without touching the disk.
LocalEntity createFromPath(const QString& path, std::optional<bool> isFile = std::nullopt);
// The kind found on disk, links followed (other for a missing or broken entry).
LocalEntity entityOnDisk(const QString& path);
// An item of the kind (a file, else a folder) exists at the disk path.
bool existsAs(const QString& diskPath, bool isFile);

// The modification time of an existing regular file, else none.
std::optional<QDateTime> lastModifiedSync(const LocalEntity& entity);
// The size of an existing regular file, else 0.
std::int64_t lengthSync(const LocalEntity& entity);
// The record form of the entity's path (relativePath of sync_paths.h).
QString relativePath(const LocalEntity& entity);

// The MD5 of the file's content as 32 lower-case hex digits, read in blocks on a worker; "" when
// no regular file is there. A read error of an existing file throws SyncException
// FILE_NOT_EXIST with the path.
QCoro::Task<QString> getMD5ByStream(LocalEntity entity);

}  // namespace iw::file_sync
