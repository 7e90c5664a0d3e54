/*
 * Path and file helpers for the note code: Qt answers questions about paths, std::filesystem
 * changes the disk. The delete and rename functions do nothing unless the path is of the expected
 * kind; an error of the disk operation itself is thrown as filesystem_error. Name and folder
 * extraction go through formatFilePath, so both slash directions work.
 */
#include <plugin_note/common/utils/file_utils.h>

#include <file_utils_binding/file_utils.h>
#include <lib_base/alog.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <filesystem>

namespace iw::note::FileUtils {
namespace {

std::filesystem::path nativePath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

QString md5Of(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty string, the same answer getFileMD5 has for a missing one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

QCoro::Task<bool> isFileExists(QString path) { co_return isFileExistsSync(path); }

bool isFileExistsSync(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // An empty file counts as absent.
    return info.isFile() && info.size() > 0;
}

void mkDir(const QString& path) {
    if (QFileInfo(path).isFile()) return;
    QDir().mkpath(path);
}

std::optional<QString> getFileName(const QString& path) {
    const QString formatted = formatFilePath(path);
    const qsizetype dot = formatted.lastIndexOf('.');
    const qsizetype start = formatted.lastIndexOf('/') + 1;
    // In "a/b.c/d" the dot is at 3 and the name starts at 6, so the dot belongs to a folder and
    // there is no name. "x/a.tar.gz" gives "a.tar", and ".cfg" gives an empty name rather than
    // nullopt.
    if (dot < start) return std::nullopt;
    return formatted.mid(start, dot - start);
}

std::optional<QString> getFileDir(const QString& path) {
    const QString formatted = formatFilePath(path);
    const qsizetype slash = formatted.lastIndexOf('/');
    // A bare file name has no folder; "/a.txt" has an empty one.
    if (slash < 0) return std::nullopt;
    return formatted.left(slash);
}

QString formatFilePath(const QString& path) {
    QString formatted = path;
    return formatted.replace('\\', '/');
}

QCoro::Task<QString> getFileMD5(QString path) {
    if (!QFileInfo(path).isFile()) co_return QString();
    // Hashing reads the whole file, so it runs on the thread pool with its own copy of the path.
    co_return co_await QtConcurrent::run(md5Of, path);
}

void deleteDir(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) return;
    std::filesystem::remove_all(nativePath(path));
}

void deleteFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    std::filesystem::remove(nativePath(path));
}

bool renameFile(const QString& oldPath, const QString& newPath) {
    ALog(QStringLiteral("rename oldFilePath%1, newFilePath:%2").arg(oldPath, newPath));
    if (!QFileInfo(oldPath).isFile()) return false;
    std::filesystem::rename(nativePath(oldPath), nativePath(newPath));
    return true;
}

bool copyFile(const QString& src, const QString& dst) {
    deleteFile(dst);
    bindings::FileUtils::mkFile(dst);
    std::filesystem::copy_file(nativePath(src), nativePath(dst), std::filesystem::copy_options::overwrite_existing);
    return true;
}

}  // namespace iw::note::FileUtils
