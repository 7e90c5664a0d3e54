#pragma once
// The note package's file operations. Paths may use either slash; nothing is normalised
// except where an operation says so. File-system errors are not caught: they reach the caller.

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::note::FileUtils {

// True when a file of more than 0 bytes exists at the path (false for an empty path).
QCoro::Task<bool> isFileExists(QString path);
bool isFileExistsSync(const QString& path);

// Creates the folder with its missing parents; does nothing when a file exists at the path.
void mkDir(const QString& path);

// With backslashes read as "/": the text between the last "/" and the last "."; nothing when
// no "." follows the last "/".
std::optional<QString> getFileName(const QString& path);
// With backslashes read as "/": the text before the last "/"; nothing without any "/".
std::optional<QString> getFileDir(const QString& path);
QString formatFilePath(const QString& path);

// The lower-case hexadecimal MD5 of the whole file, read on a worker thread; "" when no file
// exists at the path.
QCoro::Task<QString> getFileMD5(QString path);

// Deletes a folder with its contents; a symbolic link inside is removed itself, never what it
// points to.
void deleteDir(const QString& path);
void deleteFile(const QString& path);

// Logs the rename; false (and nothing changed) when no file exists at `oldPath`.
bool renameFile(const QString& oldPath, const QString& newPath);

// Replaces `dst` with a copy of `src`; true.
bool copyFile(const QString& src, const QString& dst);

}  // namespace iw::note::FileUtils
