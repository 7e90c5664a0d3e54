#pragma once
// The six sync roots and the mapping between record paths (Note\Work\a.note) and cloud paths
// (/NOTE/Note/Work/a.note):
//
//   Document -> /DOCUMENT/Document     Note -> /NOTE/Note     MyStyle -> /NOTE/MyStyle
//   EXPORT   -> /EXPORT                SCREENSHOT -> /SCREENSHOT   INBOX -> /INBOX
//
// A path is under a root when it equals the root or continues with a separator right after it,
// case-sensitive (Notes\a and /NOTE/Notebook/x are under none).
// A cloud path comes from the server, so before it becomes a record path every segment is
// checked: not empty, not "." or "..", no "\" and no control character. Anything else, and a
// path outside the roots, fails with SyncException PATH_ILLEGAL carrying the path.

#include <QString>
#include <QStringList>

namespace iw::file_sync::cloud_paths {

// The local root names and the six cloud paths, both in the order above.
const QStringList& localRootNames();
const QStringList& cloudRootPaths();

// Whether the text equals one of the cloud root paths or lies below one (no normalising).
bool underCloudRoot(const QString& cloudPath);

QString platformPath2CloudPath(const QString& localPath);
// platformPath2CloudPath with one more log line.
QString toCloudPath(const QString& localPath);
QString cloudPath2PlatformPath(const QString& cloudPath);
// cloudPath2PlatformPath, then normalizePath.
QString toLocalPath(const QString& cloudPath);

}  // namespace iw::file_sync::cloud_paths
