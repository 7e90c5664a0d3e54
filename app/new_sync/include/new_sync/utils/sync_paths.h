#pragma once
// The sync root and the two path forms of the file sync: record paths, relative to the root and
// separated by "\" (see record_path_rules.h), and absolute disk paths. At the disk boundary "\"
// and "/" swap; a disk name that holds "\" has no record form, so the sync treats its entry as
// not its own. UI thread only: the root is read from the registered SettingsService at every use.

#include "core/iw_error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace iw::file_sync {

// A routine that needs the sync root ran while the user has none.
class SyncRootNotSetError : public IwError {
public:
    SyncRootNotSetError() : IwError(std::string("Null check operator used on a null value: rootPath")) {}
};

// The absolute sync root of the signed-in user; SyncRootNotSetError when none is stored.
QString rootPath();
// The root, or none when it is not set (no error).
std::optional<QString> rootPathIfSet();

// The six top-level folders that take part in sync, in this order.
const QStringList& localRoots();
// Document extensions whose files may carry a ".mark" companion, in this order.
const QStringList& hasMarkFiles();

// True for an absent path; false for an absolute one; else whether it equals or lies within one
// of localRoots (record rules).
bool containerInSelectedDir(const std::optional<QString>& path);
// The path equals one of localRoots (record rules); false when absent.
bool isRootSelectedDir(const std::optional<QString>& path);

// The single place where a key form of paths would be made; today it returns its argument.
inline QString normalizePath(const QString& path) { return path; }
// Equal objects (both absent included), or equal texts after normalizePath (case counts).
bool pathsEqual(const std::optional<QString>& a, const std::optional<QString>& b);
// Both texts, normalised and lower-cased (full Unicode), are equal.
bool equalsIgnoreCase(const QString& a, const QString& b);
// The path equals the folder or continues with the separator right after it, as exact text:
// "Note\a" and "Note" lie at "Note", "Notebook\a" does not. Cloud and record forms alike.
bool atOrBelow(QStringView path, QStringView folder, QChar separator);
// The number of "\" separators; 0 for the empty text.
int countPathSegments(const QString& path);
// Cloud form: "/" in front, one trailing "/" dropped unless the text is "/". With cloud false
// the path is returned unchanged.
QString ensurePath(const QString& path, bool cloud = true);

// The record form of a path: a relative path is kept, an absolute disk path is made relative to
// the root (SyncRootNotSetError without one); then normalizePath. Throws SyncException
// PATH_ILLEGAL for a disk path outside the root or with a name holding "\".
QString relativePath(const QString& path);
// The disk form: an absolute path is kept, a record path is joined onto the root with "/".
QString absolutePath(const QString& path);
// The record form of a disk path below root, or none when it lies outside or a name of it
// holds "\"; "" for the root itself. Pure: the caller gives the root.
std::optional<QString> recordPathBelow(const QString& root, const QString& diskPath);

// A path the cloud names, checked before it is used on disk: the canonical disk path of root +
// path when it lies inside the root (by whole components, platform rules), else SyncException
// PATH_ILLEGAL with the path.
QString insideSyncRoot(const QString& path);

}  // namespace iw::file_sync
