/*
 * Turns paths, URIs and database records into file entities and sends each entity's operations to
 * the cloud or local implementation. Cloud entities hold a backslash record path, local ones a
 * slash path, and the URI form joins both: the app's own scheme with a host that tells file from
 * folder, or a plain file URI. The kind is fixed at construction and picks the implementation on
 * each call.
 */
#include "file_explorer/file_entity.h"

#include "cloud_operations.h"
#include "file_explorer/file_errors.h"
#include "local_operations.h"

#include "lib_base/sync_directory/file_system_ops.h"
#include "new_sync/utils/sync_paths.h"

#include <QDir>
#include <QHash>

namespace iw::file_explorer {
namespace {

const QString kScheme = QStringLiteral("inkwarden");
const QString kLongPathPrefix = QStringLiteral("\\\\?\\");

// "Note/x" of a URI becomes the record form "Note\x".
QString recordForm(const QUrl& uri) { return toInkwardenPath(uri).replace(u'/', u'\\'); }

// Links are followed, so a link to a file counts as a file.
EntryType typeAt(const QString& path) { return fileSystemOps().stat(path, LinkMode::follow).type; }

}  // namespace

QString maybeWindowsPath(const QString& path) { return path; }

QString removeWindowsPrefix(const QString& path) {
    return path.startsWith(kLongPathPrefix) ? path.mid(kLongPathPrefix.size()) : path;
}

QUrl inkwardenFile(const QString& path, bool isFile) {
    QUrl uri;
    uri.setScheme(kScheme);
    uri.setHost(isFile ? QStringLiteral("cloud.file") : QStringLiteral("cloud.dir"));
    QStringList segments;
    for (const QString& segment : path.split(u'/')) segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    uri.setPath(u'/' + segments.join(u'/'), QUrl::TolerantMode);
    return uri;
}

// Reverses inkwardenFile. The path is read fully encoded and each segment is decoded once, so
// "100%25" comes back as "100%".
QString toInkwardenPath(const QUrl& uri) {
    QString path = uri.path(QUrl::FullyEncoded);
    if (path.startsWith(u'/')) path.remove(0, 1);
    QStringList segments;
    for (const QString& segment : path.split(u'/')) segments << QUrl::fromPercentEncoding(segment.toUtf8());
    return segments.join(u'/');
}

// Looks at the host alone, which inkwardenFile sets to "cloud.file" or "cloud.dir".
bool isInkwardenFile(const QUrl& uri) { return uri.host().endsWith(QStringLiteral(".file")); }

FileEntity SFile::fromPath(const QString& path) {
    return FileEntity(EntityKind::localFile, QDir::cleanPath(removeWindowsPrefix(path)));
}

FileEntity SFile::fromUri(const QUrl& uri) {
    if (uri.scheme() == kScheme) return FileEntity(EntityKind::cloudFile, recordForm(uri));
    if (uri.isLocalFile()) return SFile::fromPath(uri.toLocalFile());
    throw NotImplementedError();
}

FileEntity SDirectory::fromPath(const QString& path) {
    return FileEntity(EntityKind::localDirectory, removeWindowsPrefix(path));
}

FileEntity SDirectory::fromUri(const QUrl& uri) {
    if (uri.scheme() == kScheme) return FileEntity(EntityKind::cloudDirectory, recordForm(uri));
    if (uri.isLocalFile()) {
        // A folder's URI ends with "/", its path does not: the entry round-trips and has a name.
        QString path = uri.toLocalFile();
        while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
        return SDirectory::fromPath(path);
    }
    throw NotImplementedError();
}

// Whatever is not a file on disk becomes a folder entity, including a path where nothing exists.
// fromUri is stricter and throws in that case.
FileEntity FileEntity::fromPath(const QString& path) {
    return typeAt(path) == EntryType::file ? SFile::fromPath(path) : SDirectory::fromPath(path);
}

FileEntity FileEntity::fromUri(const QUrl& uri) {
    if (uri.scheme() == kScheme) return isInkwardenFile(uri) ? SFile::fromUri(uri) : SDirectory::fromUri(uri);
    if (uri.isLocalFile()) {
        // A local URI does not reliably say whether it means a file or a folder, so the disk
        // decides; a cloud URI is settled by its host without disk access.
        const EntryType type = typeAt(uri.toLocalFile());
        if (type == EntryType::file) return SFile::fromUri(uri);
        if (type == EntryType::directory) return SDirectory::fromUri(uri);
    }
    throw UnimplementedUriError();
}

// The stat comes from the record: a missing size becomes 0, and the event time serves as both
// modified and accessed time.
FileEntity FileEntity::fromRecord(const db::FileSyncInfoData& record) {
    const FileStat stat{record.lastSize.value_or(0), record.eventTime, record.eventTime};
    return FileEntity(record.isFile ? EntityKind::cloudFile : EntityKind::cloudDirectory, record.path.value_or(QString()), stat);
}

QString FileEntity::name() const {
    // Only cloud paths are cut at a backslash, because a local Linux name may contain one. Without
    // a separator the cut is -1 and the whole path is the name.
    const qsizetype cut = isCloud() ? std::max(path_.lastIndexOf(u'\\'), path_.lastIndexOf(u'/')) : path_.lastIndexOf(u'/');
    return path_.mid(cut + 1);
}

// A path without a separator yields ".", "/x" yields "/", and "/a/b" yields "/a". The root case is
// separate because cutting at 0 would leave nothing.
QString FileEntity::parentPath() const {
    const qsizetype cut = isCloud() ? std::max(path_.lastIndexOf(u'\\'), path_.lastIndexOf(u'/')) : path_.lastIndexOf(u'/');
    if (cut < 0) return QStringLiteral(".");
    if (cut == 0) return path_.left(1);
    return path_.left(cut);
}

FileEntity FileEntity::parent() const { return SDirectory::fromPath(parentPath()); }

QUrl FileEntity::uri() const {
    switch (kind_) {
    case EntityKind::cloudFile: return inkwardenFile(QString(path_).replace(u'\\', u'/'), true);
    case EntityKind::cloudDirectory: return inkwardenFile(QString(path_).replace(u'\\', u'/'), false);
    case EntityKind::localFile:
    case EntityKind::localDirectory: break;
    }
    // A relative path is refused, since a file URI could not say which folder it starts from.
    if (QDir::isRelativePath(path_)) throw IwError(QStringLiteral("Cannot create a file URI from a relative path: ") + path_);
    QString local = path_;
    // The closing slash marks a folder; SDirectory::fromUri takes it off again.
    if (kind_ == EntityKind::localDirectory && !local.endsWith(u'/')) local += u'/';
    return QUrl::fromLocalFile(local);
}

QString FileEntity::getLocalFile() const { return isCloud() ? file_sync::insideSyncRoot(path_) : path_; }

// This and the operations below only choose the implementation. The entity is passed by value, so
// the task keeps its own copy and may outlive this object.
QCoro::Task<bool> FileEntity::exists() const {
    return isCloud() ? cloud::exists(*this) : local::exists(*this);
}
QCoro::Task<FileStat> FileEntity::stat() const { return isCloud() ? cloud::stat(*this) : local::stat(*this); }
QCoro::Task<std::int64_t> FileEntity::length() const {
    return isCloud() ? cloud::length(*this) : local::length(*this);
}
QCoro::Task<std::vector<FileEntity>> FileEntity::list(bool recursive) const {
    return isCloud() ? cloud::list(*this, recursive) : local::list(*this, recursive);
}
QCoro::Task<FileEntity> FileEntity::create() const { return isCloud() ? cloud::create(*this) : local::create(*this); }
QCoro::Task<FileEntity> FileEntity::remove() const { return isCloud() ? cloud::remove(*this) : local::remove(*this); }
QCoro::Task<FileEntity> FileEntity::rename(QString newPath) const {
    return isCloud() ? cloud::rename(*this, std::move(newPath)) : local::rename(*this, std::move(newPath));
}
QCoro::Task<FileEntity> FileEntity::copy(QString targetPath) const {
    return isCloud() ? cloud::copy(*this, std::move(targetPath)) : local::copy(*this, std::move(targetPath));
}
QCoro::Task<bool> FileEntity::hasLocalChange() const {
    // This method is no coroutine, so the error is thrown at the call itself and not when a task
    // is awaited.
    if (kind_ != EntityKind::cloudFile) throw NotImplementedError();
    return cloud::hasLocalChange(*this);
}

QString FileEntity::toString() const {
    // Indexed by the numeric value of EntityKind, so the names must stay in the order of that
    // enum.
    static const char* const names[] = {"_LocalFile", "_LocalDirectory", "CloudFile", "CloudDirectory"};
    return QStringLiteral("file: ") + QLatin1String(names[static_cast<int>(kind_)]) + QStringLiteral("  path:") + path_;
}

// Hashes the path alone, so a cloud and a local entity with the same path text share a hash and
// must be told apart by equality.
size_t qHash(const FileEntity& entity, size_t seed) { return ::qHash(entity.path(), seed); }

}  // namespace iw::file_explorer
