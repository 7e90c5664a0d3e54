#pragma once
// FileEntity: every file and folder the file browser handles, as a small copyable value (kind,
// path, cached stat). A local entry is a file or folder on disk, its path absolute or relative
// as given. A cloud entry is known from its sync record; its path is the record form, relative
// to the sync root and "\"-separated ("Note\a.pdf"), and its local counterpart is that path
// below the root (insideSyncRoot: a path leaving the root fails with PATH_ILLEGAL first).
//
// Paths always make local entries; cloud entries come from "inkwarden://cloud.file/..." and
// "inkwarden://cloud.dir/..." URIs and from records. Disk work runs on the disk worker through
// the process's FileSystemOps; record work goes through DBFileRepository. UI thread only.

#include "lib_base/database/tables/file_sync_info.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace iw::file_explorer {

// What a stat tells; a missing local entry reads size -1 at the epoch.
struct FileStat {
    std::int64_t size = -1;
    QDateTime modified;
    QDateTime accessed;
    bool operator==(const FileStat&) const = default;
};

enum class EntityKind { localFile, localDirectory, cloudFile, cloudDirectory };

class FileEntity {
public:
    FileEntity(EntityKind kind, QString path, std::optional<FileStat> cachedStat = std::nullopt)
        : kind_(kind), path_(std::move(path)), cachedStat_(std::move(cachedStat)) {}

    // A file entity when a file exists at the path (as received), else a folder entity.
    static FileEntity fromPath(const QString& path);
    // "inkwarden": a cloud file when the host ends with ".file", else a cloud folder. "file":
    // a file or folder by what exists there. Anything else (or nothing there) throws
    // UnimplementedUriError "un implement".
    static FileEntity fromUri(const QUrl& uri);
    // The entity of a sync record (its path must be set): size lastSize, both times eventTime.
    static FileEntity fromRecord(const db::FileSyncInfoData& record);

    EntityKind kind() const { return kind_; }
    const QString& path() const { return path_; }
    const std::optional<FileStat>& cachedStat() const { return cachedStat_; }
    bool isFile() const { return kind_ == EntityKind::localFile || kind_ == EntityKind::cloudFile; }
    bool isDirectory() const { return !isFile(); }
    bool isCloud() const { return kind_ == EntityKind::cloudFile || kind_ == EntityKind::cloudDirectory; }

    // The last component of the path (either separator for cloud entries).
    QString name() const;
    QString parentPath() const;
    // The folder entity of parentPath (a local folder entity, as paths make).
    FileEntity parent() const;
    // A local entry's "file:" URI (a folder's ends with "/"; a relative path throws); a cloud
    // entry's inkwardenFile URI.
    QUrl uri() const;
    // Cloud entries: the counterpart's disk path (SyncRootNotSetError, SyncException
    // PATH_ILLEGAL). Local entries: their own path.
    QString getLocalFile() const;

    QCoro::Task<bool> exists() const;
    // Local: the disk's stat (the cached one of a listing when set); cloud: see cloud_entity.h.
    QCoro::Task<FileStat> stat() const;
    // Files only: the size in bytes.
    QCoro::Task<std::int64_t> length() const;
    // Folders only: the entries directly in it (or everything below with `recursive`).
    QCoro::Task<std::vector<FileEntity>> list(bool recursive = false) const;
    // Folders: made with their missing parents; cloud files: a record. The new entity.
    QCoro::Task<FileEntity> create() const;
    // Local: to the trash, else permanently; cloud: the counterpart, then the record.
    QCoro::Task<FileEntity> remove() const;
    // Never replaces another entry (EEXIST); a change of letter case of one entry passes.
    QCoro::Task<FileEntity> rename(QString newPath) const;
    // Files: refuses an illegal target name first, never replaces; folders: the whole tree.
    QCoro::Task<FileEntity> copy(QString targetPath) const;
    // Cloud files: the counterpart differs from the last synced content (true without a
    // server id, read or not).
    QCoro::Task<bool> hasLocalChange() const;

    QString toString() const;
    bool operator==(const FileEntity& other) const { return kind_ == other.kind_ && path_ == other.path_; }

private:
    EntityKind kind_;
    QString path_;
    std::optional<FileStat> cachedStat_;
};

// The factories of file entities. fromPath normalises the path (repeated separators, "." and
// ".." parts and a trailing separator go) and drops a leading "\\?\".
struct SFile {
    static FileEntity fromPath(const QString& path);
    // "inkwarden" gives a cloud file, "file" a local file; else NotImplementedError.
    static FileEntity fromUri(const QUrl& uri);
};

// The factories of folder entities. fromPath only drops a leading "\\?\".
struct SDirectory {
    static FileEntity fromPath(const QString& path);
    static FileEntity fromUri(const QUrl& uri);
};

// The long-path form of the Windows build; the identity on Linux.
QString maybeWindowsPath(const QString& path);
// The text without a leading "\\?\".
QString removeWindowsPrefix(const QString& path);
// No path names a cloud entity.
constexpr bool isCloudPath(const QString&) { return false; }
// "inkwarden://cloud.file/<segments>" (or "cloud.dir"), the path split at "/".
QUrl inkwardenFile(const QString& path, bool isFile = true);
// The decoded path segments of the URI joined with "/".
QString toInkwardenPath(const QUrl& uri);
bool isInkwardenFile(const QUrl& uri);

size_t qHash(const FileEntity& entity, size_t seed = 0);

}  // namespace iw::file_explorer
