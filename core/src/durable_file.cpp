/*
 * Puts files in place so that a crash should leave the old or the new content under the final
 * name, not a mixture. The data is synced first, then renamed, and last the folder is synced so
 * that the new name itself lasts. Both entry points return an empty string for success and an
 * error text otherwise. An error from the folder sync comes after the rename, so the new file is
 * then already in place.
 */
#include "core/durable_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace iw {
namespace {

QString failure(const char* what, const QString& path, int error) {
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)));
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // A signal interrupted the call before it wrote a byte, so the same range is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // A write may take fewer bytes than asked: of 10 bytes, 4 and then 6 bring done to 10 and
        // end the loop.
        done += written;
    }
    return true;
}

QString syncFolderOf(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failure("cannot open the folder of", path, errno);
    const bool synced = ::fsync(folder) == 0;
    // Kept before the close, which may overwrite errno.
    const int syncError = errno;
    ::close(folder);
    return synced ? QString() : failure("cannot sync the folder of", path, syncError);
}

}  // namespace

QString replaceFileDurably(const QString& path, const QByteArray& bytes, const BeforeRename& beforeRename, mode_t mode) {
    const QString sibling = path + QStringLiteral(".update");
    const QByteArray siblingName = QFile::encodeName(sibling);
    ::unlink(siblingName.constData());
    // O_EXCL refuses a file that reappears under this name after the unlink. The mode is still
    // narrowed by the process's umask.
    const int fd = ::open(siblingName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return failure("cannot create", sibling, errno);
    QString error;
    if (!writeAll(fd, bytes)) error = failure("cannot write", sibling, errno);
    else if (::fsync(fd) != 0) error = failure("cannot sync", sibling, errno);
    ::close(fd);
    // The callback runs when the sibling is complete and synced, as the last chance to call the
    // replacement off. If it returns false or throws, the sibling is removed and path keeps its
    // old content.
    try {
        if (error.isEmpty() && beforeRename && !beforeRename())
            error = QStringLiteral("the write of %1 stopped before its rename").arg(QFileInfo(path).fileName());
    } catch (...) {
        ::unlink(siblingName.constData());
        throw;
    }
    if (error.isEmpty() && std::rename(siblingName.constData(), QFile::encodeName(path).constData()) != 0)
        error = failure("cannot rename", sibling, errno);
    if (!error.isEmpty()) {
        ::unlink(siblingName.constData());
        return error;
    }
    return syncFolderOf(path);
}

QString moveFileDurably(const QString& from, const QString& to) {
    const QByteArray fromName = QFile::encodeName(from);
    const int fd = ::open(fromName.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open", from, errno);
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced) return failure("cannot sync", from, syncError);
    if (std::rename(fromName.constData(), QFile::encodeName(to).constData()) != 0) return failure("cannot rename", from, errno);
    return syncFolderOf(to);
}

}  // namespace iw
