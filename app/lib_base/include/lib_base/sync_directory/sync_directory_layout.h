#pragma once
// What every sync folder holds and which names are system clutter.

#include <QString>
#include <QStringList>

namespace iw {

// The standard subfolders of a sync folder, in the order they are created and moved.
const QStringList& standardSubdirectories();

// Files older versions left in the default sync folder.
const QStringList& legacyPartStorageFiles();

// The write probe's file and its content.
inline const QString permissionProbeFileName = QStringLiteral(".iw_perm_test");
inline const QByteArray permissionProbeContent = QByteArrayLiteral("ok");

// The longest path, in UTF-8 bytes, accepted for a new sync folder.
constexpr qsizetype maxSyncPathUtf8Bytes = 240;

// System clutter and the probe's own file, matched after ASCII lower-casing: such entries never
// make a folder non-empty and are never moved or deleted.
bool isIgnorableDirEntry(const QString& name);

namespace util {
// Whether the two paths name the same folder under the platform's path rules.
bool isDefaultSyncPath(const QString& a, const QString& b);
}  // namespace util

}  // namespace iw
