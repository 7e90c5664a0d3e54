/*
 * Turns failed file operations into exceptions, so that callers can chain steps without checking
 * results. Syncing a file and syncing the folder after a rename share syncPath, while whole-file
 * writes are delegated to replaceFileDurably.
 */
#include "database/durable_file.h"

#include "lib_base/database/sql_error.h"
#include "core/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace iw::db {
namespace {

std::function<void(const QString&)>& durableWriteProbe() {
    static std::function<void(const QString&)> probe;
    return probe;
}

// Reads errno, so call it before another system call can overwrite it.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

void syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) throw DatabaseSetupError(QStringLiteral("cannot open %1 to sync it: %2").arg(path, systemError()));
    const int synced = ::fsync(fd);
    ::close(fd);
    if (synced != 0) throw DatabaseSetupError(QStringLiteral("cannot sync %1: %2").arg(path, systemError()));
}

}  // namespace

void removeFileOrThrow(const QString& path) {
    // Removing a missing file also reports failure; the second check lets that count as done.
    if (!QFile::remove(path) && QFileInfo::exists(path))
        throw DatabaseSetupError(QStringLiteral("cannot delete ") + path);
}

void syncFileOrThrow(const QString& path) { syncPath(path, O_RDONLY); }

void renameOrThrow(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw DatabaseSetupError(QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, systemError()));
    // If this throws, the rename itself has already taken place.
    syncPath(QFileInfo(to).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void writeFileDurably(const QString& path, const QByteArray& bytes) {
    // An empty text means success. The callback runs the test probe, then returns true to let the
    // replacement proceed.
    const QString failure = replaceFileDurably(path, bytes, [&path] {
        if (durableWriteProbe()) durableWriteProbe()(path);
        return true;
    });
    if (!failure.isEmpty()) throw IwError(failure);
}

void setDurableWriteProbeForTests(std::function<void(const QString& path)> probe) {
    durableWriteProbe() = std::move(probe);
}

}  // namespace iw::db
