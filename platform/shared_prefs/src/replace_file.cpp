/*
 * Replaces a file's whole content so that its path holds either the old bytes or the new ones,
 * never a part. The bytes go to an ".update" sibling, which is synced and then renamed over the
 * target. An empty result means success, anything else is the error text, and the old file then
 * stays. Calls for one path must not overlap, because they share the sibling's name.
 */
#include "replace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace iw::prefs {
namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool writeAllAndSync(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        // A write may be interrupted or take only some of the bytes, so the loop goes on from the
        // count reached.
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) return false;
        written += step;
    }
    return ::fsync(fd) == 0;
}

}  // namespace

QString replaceFile(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return QStringLiteral("cannot create the folder ") + folder;

    const QByteArray target = QFile::encodeName(path);
    const QByteArray sibling = target + ".update";
    // A sibling left by a process that was killed mid-write holds nothing worth keeping.
    ::unlink(sibling.constData());
    // O_EXCL insists on a new file, so the mode 0600 applies and no old content remains.
    const int fd = ::open(sibling.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return QStringLiteral("cannot create %1: %2").arg(QFile::decodeName(sibling), systemError());
    const bool written = writeAllAndSync(fd, bytes);
    // Taken before close and unlink, which may change errno.
    const QString writeError = systemError();
    ::close(fd);
    if (!written) {
        ::unlink(sibling.constData());
        return QStringLiteral("cannot write %1: %2").arg(QFile::decodeName(sibling), writeError);
    }
    if (std::rename(sibling.constData(), target.constData()) != 0) {
        const QString renameError = systemError();
        ::unlink(sibling.constData());
        return QStringLiteral("cannot rename %1 over %2: %3").arg(QFile::decodeName(sibling), path, renameError);
    }
    // Syncing the folder makes the rename itself durable. A failure here is not reported, as the
    // new content is already in place.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

}  // namespace iw::prefs
