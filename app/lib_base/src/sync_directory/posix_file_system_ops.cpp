/*
 * Implements the file-system operations with direct POSIX and Linux calls, turning a failed call
 * into a FileSystemError that carries its errno. Descriptors and folder handles are owned by scope
 * objects, so a throw in mid-operation still closes them. Reads and writes go through loops that
 * absorb interrupted and partial calls. Durability is up to the operation: writeFile, replaceFile
 * and copyFile flush what they write, while copyFileUnflushed counts on a later flushFileSystem.
 */
#include "lib_base/sync_directory/file_system_ops.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iw {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Takes the code from errno, so it belongs directly after the failed call. The exception holds the
// code before unwinding closes any descriptor.
[[noreturn]] void fail(FsOp op, const QString& path) { throw FileSystemError(op, path, errno); }

// Calls each(folder's descriptor, entry) for every entry of the folder but "." and "..".
template <typename Each>
void forEachEntry(const QString& folder, Each&& each) {
    // The folder is closed on each way out, also when `each` throws; a null handle is not passed
    // to closedir.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native(folder).constData()), ::closedir);
    if (!dir) fail(FsOp::list, folder);
    for (;;) {
        // readdir answers null both at the end and on an error, and only errno tells them apart.
        // It is cleared on each pass because the callback may have changed it.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) fail(FsOp::list, folder);
            return;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        each(::dirfd(dir.get()), *entry);
    }
}

EntryType typeOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryType::file;
    if (S_ISDIR(mode)) return EntryType::directory;
    // Links land here when the mode comes from lstat, together with sockets, pipes and devices.
    return EntryType::other;
}

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Two owners would close the same number twice. openOrFail can still return one by value,
    // since the object is built directly in the caller.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so a failing close is seen.
    bool close() {
        const int fd = fd_;
        // Cleared before the close, so the destructor does not close the number again even when
        // this close fails; it may already belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

Descriptor openOrFail(FsOp op, const QString& path, int flags, mode_t mode = 0) {
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile. The mode matters only when
    // the flags include O_CREAT.
    const int fd = ::open(native(path).constData(), flags | O_CLOEXEC, mode);
    if (fd < 0) fail(op, path);
    return Descriptor(fd);
}

void writeAll(FsOp op, const QString& path, int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(op, path);
        }
        // A write may take less than asked: if 4 of 10 bytes go out, the next pass sends the
        // remaining 6.
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// Reads up to size bytes; fewer only at the end of the file.
size_t readSome(FsOp op, const QString& path, int fd, char* data, size_t size) {
    size_t total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, data + total, size - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(op, path);
        }
        // Zero bytes mean the end of the file. Callers depend on this: a count below the size they
        // asked for tells them that nothing follows.
        if (got == 0) break;
        total += static_cast<size_t>(got);
    }
    return total;
}

void writeFlushed(FsOp op, const QString& path, const QByteArray& bytes, mode_t mode = 0644) {
    Descriptor fd = openOrFail(op, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    writeAll(op, path, fd.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    // Both results count, since a write error may show only at the flush or the close. If the
    // flush fails, the destructor closes the descriptor.
    if (::fsync(fd.get()) != 0 || !fd.close()) fail(op, path);
}

// Makes a rename inside the folder durable, which flushing the file alone does not do. For "/a/b"
// the folder is "/a", for "/a" it is "/".
void flushFolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    Descriptor fd = openOrFail(FsOp::write, folder, O_RDONLY | O_DIRECTORY);
    if (::fsync(fd.get()) != 0) fail(FsOp::write, folder);
}

// 1 MiB (1048576 bytes), the largest piece read at once.
constexpr size_t chunkSize = 1 << 20;

}  // namespace

EntryInfo PosixFileSystemOps::stat(const QString& path, LinkMode links) const {
    struct stat info {};
    const int rc = links == LinkMode::follow ? ::stat(native(path).constData(), &info)
                                             : ::lstat(native(path).constData(), &info);
    if (rc != 0) {
        // A missing path is an answer, not an error; ENOTDIR means that a parent in the path is no
        // folder. Other codes, such as a denied access, throw, so callers do not take an
        // unreadable path for a missing one.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        fail(FsOp::stat, path);
    }
    return EntryInfo{typeOf(info.st_mode), info.st_dev, info.st_ino, info.st_mtim, static_cast<qint64>(info.st_size)};
}

std::vector<DirEntry> PosixFileSystemOps::list(const QString& folder) const {
    std::vector<DirEntry> entries;
    forEachEntry(folder, [&](int, const dirent& entry) {
        const QString decoded = QFile::decodeName(entry.d_name);
        EntryType type = EntryType::other;
        // The type delivered with the entry saves a stat call for each name. A link falls to the
        // default and stays `other`, which keeps recursive callers from descending through it.
        switch (entry.d_type) {
        case DT_REG: type = EntryType::file; break;
        case DT_DIR: type = EntryType::directory; break;
        // Some file systems do not report a type, so it has to be looked up.
        case DT_UNKNOWN: type = stat(folder + QLatin1Char('/') + decoded).type; break;
        default: break;
        }
        entries.push_back(DirEntry{decoded, type});
    });
    return entries;
}

std::vector<ListedEntry> PosixFileSystemOps::listWithInfo(const QString& folder, LinkMode links) const {
    const int flags = links == LinkMode::follow ? 0 : AT_SYMLINK_NOFOLLOW;
    std::vector<ListedEntry> entries;
    forEachEntry(folder, [&](int fd, const dirent& entry) {
        ListedEntry listed{QFile::decodeName(entry.d_name), EntryInfo{}};
        struct stat info {};
        // Looks the name up relative to the open folder, so the folder's path is not resolved
        // again for each entry. An entry deleted since the listing, or a dangling link being
        // followed, stays in the result with empty info.
        if (::fstatat(fd, entry.d_name, &info, flags) == 0) {
            listed.info = EntryInfo{typeOf(info.st_mode), info.st_dev, info.st_ino, info.st_mtim, static_cast<qint64>(info.st_size)};
        } else if (errno != ENOENT && errno != ENOTDIR) {
            fail(FsOp::stat, folder + QLatin1Char('/') + listed.name);
        }
        entries.push_back(std::move(listed));
    });
    return entries;
}

void PosixFileSystemOps::writeFile(const QString& path, const QByteArray& bytes) {
    writeFlushed(FsOp::write, path, bytes);
}

void PosixFileSystemOps::replaceFile(const QString& path, const QByteArray& bytes) {
    // The sibling lies in the same folder and so normally on the same file system, where rename
    // swaps it in as one step: a reader finds the old content or the new, never a mixture.
    const QString sibling = path + QStringLiteral(".update");
    // A sibling left by a process that died mid-write would keep its own mode through O_TRUNC.
    ::unlink(native(sibling).constData());
    writeFlushed(FsOp::write, sibling, bytes, 0600);
    if (::rename(native(sibling).constData(), native(path).constData()) != 0) {
        // Saved first, because the unlink below may change errno.
        const int code = errno;
        ::unlink(native(sibling).constData());
        throw FileSystemError(FsOp::write, path, code);
    }
    // Comes after the rename, which it makes durable. If it throws, the new content is already in
    // place.
    flushFolderOf(path);
}

QByteArray PosixFileSystemOps::readFile(const QString& path) const {
    Descriptor fd = openOrFail(FsOp::read, path, O_RDONLY);
    QByteArray bytes;
    QByteArray chunk(static_cast<qsizetype>(chunkSize), Qt::Uninitialized);
    for (;;) {
        const size_t got = readSome(FsOp::read, path, fd.get(), chunk.data(), chunkSize);
        bytes.append(chunk.constData(), static_cast<qsizetype>(got));
        // A file of exactly one chunk takes a second read, which gets 0 bytes and ends the loop.
        if (got < chunkSize) return bytes;
    }
}

bool PosixFileSystemOps::isPrefixOf(const QString& part, const QString& whole) const {
    Descriptor partFd = openOrFail(FsOp::read, part, O_RDONLY);
    Descriptor wholeFd = openOrFail(FsOp::read, whole, O_RDONLY);
    std::vector<char> a(chunkSize), b(chunkSize);
    for (;;) {
        const size_t gotPart = readSome(FsOp::read, part, partFd.get(), a.data(), chunkSize);
        const size_t gotWhole = readSome(FsOp::read, whole, wholeFd.get(), b.data(), chunkSize);
        // With 3 bytes in `part` and 5 in `whole`, the first 3 are compared and the short read of
        // `part` then ends with true. An empty file is a prefix of any other, and equal files are
        // prefixes of each other.
        if (gotWhole < gotPart || std::memcmp(a.data(), b.data(), gotPart) != 0) return false;
        if (gotPart < chunkSize) return true;
    }
}

void PosixFileSystemOps::removeFile(const QString& path) {
    if (::unlink(native(path).constData()) != 0) fail(FsOp::removeFile, path);
}

void PosixFileSystemOps::removeDirectory(const QString& path) {
    // rmdir refuses a folder that still holds something; callers use that to keep folders with
    // leftovers.
    if (::rmdir(native(path).constData()) != 0) fail(FsOp::removeDirectory, path);
}

void PosixFileSystemOps::makeDirectory(const QString& path) {
    if (::mkdir(native(path).constData(), 0755) == 0) return;
    // Someone else may have created the folder in the meantime, and a link to a folder will do as
    // well.
    if (errno == EEXIST && stat(path, LinkMode::follow).type == EntryType::directory) return;
    fail(FsOp::makeDirectory, path);
}

void PosixFileSystemOps::rename(const QString& from, const QString& to) {
    if (::rename(native(from).constData(), native(to).constData()) != 0) fail(FsOp::rename, from);
}

void PosixFileSystemOps::renameNoReplace(const QString& from, const QString& to) {
    // The kernel checks and renames in one step, so no file can appear at `to` in between. An
    // EEXIST is reported with the target's path, other errors with the source's.
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) != 0)
        fail(FsOp::rename, errno == EEXIST ? to : from);
}

namespace {

enum class Flush { now, later };

// Copies the open source into the target opened with the flags, keeping mode and times. The
// buffer fits the file (up to a chunk), so small files cost no large allocation.
void copyInto(const QString& from, const QString& to, int targetFlags, Flush flush) {
    Descriptor source = openOrFail(FsOp::copy, from, O_RDONLY);
    struct stat info {};
    if (::fstat(source.get(), &info) != 0) fail(FsOp::copy, from);
    Descriptor target = openOrFail(FsOp::copy, to, O_WRONLY | O_CREAT | targetFlags, info.st_mode & 07777);
    // One byte more than the size, so a file read whole ends the loop at once.
    const size_t bufferSize = std::min(chunkSize, static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 1);
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    for (;;) {
        // A 10-byte file gets an 11-byte buffer: 10 bytes come back, fewer than asked, and one
        // pass is enough. A file that has grown since fstat fills the buffer and is read on.
        const size_t got = readSome(FsOp::copy, from, source.get(), buffer.get(), bufferSize);
        writeAll(FsOp::copy, to, target.get(), buffer.get(), got);
        if (got < bufferSize) break;
    }
    // The copy keeps the original's times, so a move never looks like an edit.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    // The times are set after the last write, which would change them again, and before the fsync,
    // so that the flush covers them.
    if (::futimens(target.get(), times) != 0 || (flush == Flush::now && ::fsync(target.get()) != 0) || !target.close())
        fail(FsOp::copy, to);
}

}  // namespace

void PosixFileSystemOps::copyFile(const QString& from, const QString& to) { copyInto(from, to, O_TRUNC, Flush::now); }

// The copy may be lost in a power failure until flushFileSystem has run, so the original must be
// kept until then.
void PosixFileSystemOps::copyFileUnflushed(const QString& from, const QString& to) { copyInto(from, to, O_TRUNC, Flush::later); }

void PosixFileSystemOps::flushFileSystem(const QString& path) {
    // Any descriptor on the file system will do for syncfs, so a folder opened for reading is
    // enough.
    Descriptor fd = openOrFail(FsOp::write, path, O_RDONLY);
    if (::syncfs(fd.get()) != 0) fail(FsOp::write, path);
}

void PosixFileSystemOps::copyFileNoReplace(const QString& from, const QString& to) {
    // Checked before opening: a pipe could block the open, and a folder would open and fail only
    // at the read.
    if (stat(from, LinkMode::follow).type != EntryType::file) throw FileSystemError(FsOp::copy, from, ENOENT);
    try {
        // O_EXCL lets the open fail with EEXIST when anything is at `to`, even a dangling link.
        copyInto(from, to, O_EXCL, Flush::now);
    } catch (const FileSystemError& error) {
        // The target was ours once created; an EEXIST names someone else's file.
        if (error.code() != EEXIST) ::unlink(native(to).constData());
        throw;
    }
}

void PosixFileSystemOps::moveToTrash(const QString& path) {
    // Cleared so that an old code is not taken for the cause. If the call fails without setting
    // one, EIO is reported.
    errno = 0;
    if (QFile::moveToTrash(path)) return;
    throw FileSystemError(FsOp::trash, path, errno != 0 ? errno : EIO);
}

}  // namespace iw
