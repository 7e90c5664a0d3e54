/*
 * Provides the file system operations in use, the POSIX ones unless a replacement is installed,
 * and the error type that names a failed operation. Callers go through fileSystemOps, which looks
 * up the installed pointer on each call, so a replacement takes effect from the next call.
 */
#include "lib_base/sync_directory/file_system_ops.h"

#include <atomic>
#include <cstring>

namespace iw {

namespace {
std::atomic<FileSystemOps*> installedOps{nullptr};
}  // namespace

FileSystemOps& fileSystemOps() {
    static PosixFileSystemOps posix;
    FileSystemOps* installed = installedOps.load();
    return installed ? *installed : posix;
}

// The pointer is not owned: the replacement has to outlive its use. nullptr brings the POSIX
// operations back.
void setFileSystemOps(FileSystemOps* replacement) { installedOps.store(replacement); }

std::vector<ListedEntry> FileSystemOps::listWithInfo(const QString& folder, LinkMode links) const {
    std::vector<ListedEntry> listed;
    for (DirEntry& entry : list(folder)) {
        // Needs the entry's name, so it comes before the move below.
        const EntryInfo info = stat(folder + QLatin1Char('/') + entry.name, links);
        listed.push_back(ListedEntry{std::move(entry.name), info});
    }
    return listed;
}

QString fsOpName(FsOp op) {
    switch (op) {
    case FsOp::stat: return QStringLiteral("stat");
    case FsOp::list: return QStringLiteral("list");
    case FsOp::write: return QStringLiteral("write");
    case FsOp::read: return QStringLiteral("read");
    case FsOp::removeFile: return QStringLiteral("removeFile");
    case FsOp::removeDirectory: return QStringLiteral("removeDirectory");
    case FsOp::makeDirectory: return QStringLiteral("makeDirectory");
    case FsOp::rename: return QStringLiteral("rename");
    case FsOp::copy: return QStringLiteral("copy");
    case FsOp::trash: return QStringLiteral("trash");
    }
    return {};
}

// The base class is initialised before the members, so the message is built from path before path_
// takes it over.
FileSystemError::FileSystemError(FsOp op, QString path, int code)
    : IwError(fsOpName(op) + QLatin1Char(' ') + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code))),
      op_(op),
      path_(std::move(path)),
      code_(code) {}

}  // namespace iw
