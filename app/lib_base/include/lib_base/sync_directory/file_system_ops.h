#pragma once
// FileSystemOps: the disk operations of the sync-folder code, behind one interface so tests can
// make chosen operations fail (tests run as root, so permission errors exist only that way).
// Every call blocks; callers run them on the sync-folder worker (disk_worker.h), never on the UI
// thread. Implementations are safe to call from any thread.
//
// Failures throw FileSystemError with the operation, the path and the errno value. Links are
// never followed except where a call says so.

#include "core/iw_error.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <ctime>
#include <vector>

namespace iw {

enum class FsOp { stat, list, write, read, removeFile, removeDirectory, makeDirectory, rename, copy, trash };

QString fsOpName(FsOp op);

class FileSystemError : public IwError {
public:
    FileSystemError(FsOp op, QString path, int code);
    FsOp op() const { return op_; }
    const QString& path() const { return path_; }
    int code() const { return code_; }

private:
    FsOp op_;
    QString path_;
    int code_;
};

enum class EntryType { missing, file, directory, other };
enum class LinkMode { noFollow, follow };

struct EntryInfo {
    EntryType type = EntryType::missing;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    qint64 size = 0;
    bool exists() const { return type != EntryType::missing; }
};

struct DirEntry {
    QString name;
    EntryType type;  // of the entry itself: a link is `other`
};

// An entry of a folder with what stat says of it.
struct ListedEntry {
    QString name;
    EntryInfo info;
};

class FileSystemOps {
public:
    virtual ~FileSystemOps() = default;

    // A missing path (or a missing folder on the way) gives `missing`; other errors throw.
    virtual EntryInfo stat(const QString& path, LinkMode links = LinkMode::noFollow) const = 0;
    // The folder's entries without "." and "..", in no particular order.
    virtual std::vector<DirEntry> list(const QString& folder) const = 0;
    // The folder's entries, each with the stat of its path (links as given; `missing` for one
    // gone since the listing). Here: list, then stat of each joined path; a file system may
    // answer it more cheaply.
    virtual std::vector<ListedEntry> listWithInfo(const QString& folder, LinkMode links) const;
    // Creates or truncates the file, writes the bytes and flushes them to disk.
    virtual void writeFile(const QString& path, const QByteArray& bytes) = 0;
    // Replaces the file through a flushed sibling "<name>.update" renamed over it; the folder
    // is flushed too. The new file is the owner's alone (0600): it holds the program's own
    // state. A failure leaves the old file as it was.
    virtual void replaceFile(const QString& path, const QByteArray& bytes) = 0;
    virtual QByteArray readFile(const QString& path) const = 0;
    // The bytes of part are the first bytes of whole (equal files included).
    virtual bool isPrefixOf(const QString& part, const QString& whole) const = 0;
    virtual void removeFile(const QString& path) = 0;
    // Removes an empty folder; never recursive.
    virtual void removeDirectory(const QString& path) = 0;
    // Creates one folder; an existing folder is not an error.
    virtual void makeDirectory(const QString& path) = 0;
    virtual void rename(const QString& from, const QString& to) = 0;
    // rename that never replaces: an existing target fails with EEXIST and stays as it was.
    virtual void renameNoReplace(const QString& from, const QString& to) = 0;
    // Copies a regular file with its permissions and modification time, flushed to disk.
    virtual void copyFile(const QString& from, const QString& to) = 0;
    // copyFile onto a target it creates exclusively: an existing target fails with EEXIST and
    // stays as it was. A failure after the creation removes the partial copy.
    virtual void copyFileNoReplace(const QString& from, const QString& to) = 0;
    // copyFile without its flush: the copy is durable only once flushFileSystem has run for
    // its file system, so that many copies share one flush.
    virtual void copyFileUnflushed(const QString& from, const QString& to) = 0;
    // Flushes everything written to the file system that holds the path.
    virtual void flushFileSystem(const QString& path) = 0;
    // Moves a file or folder (with its content) to the user's trash, where it can be restored.
    virtual void moveToTrash(const QString& path) = 0;
};

// POSIX system calls.
class PosixFileSystemOps : public FileSystemOps {
public:
    EntryInfo stat(const QString& path, LinkMode links = LinkMode::noFollow) const override;
    std::vector<DirEntry> list(const QString& folder) const override;
    // Each entry stat'ed by its name inside the open folder, so no path is walked again.
    std::vector<ListedEntry> listWithInfo(const QString& folder, LinkMode links) const override;
    void writeFile(const QString& path, const QByteArray& bytes) override;
    void replaceFile(const QString& path, const QByteArray& bytes) override;
    QByteArray readFile(const QString& path) const override;
    bool isPrefixOf(const QString& part, const QString& whole) const override;
    void removeFile(const QString& path) override;
    void removeDirectory(const QString& path) override;
    void makeDirectory(const QString& path) override;
    void rename(const QString& from, const QString& to) override;
    void renameNoReplace(const QString& from, const QString& to) override;
    void copyFile(const QString& from, const QString& to) override;
    void copyFileNoReplace(const QString& from, const QString& to) override;
    void copyFileUnflushed(const QString& from, const QString& to) override;
    // syncfs(2) of the file system.
    void flushFileSystem(const QString& path) override;
    // The freedesktop trash of the user (QFile::moveToTrash).
    void moveToTrash(const QString& path) override;
};

// The process's file system: the POSIX one unless a test installed another. The caller of
// setFileSystemOps keeps ownership; nullptr restores the POSIX one.
FileSystemOps& fileSystemOps();
void setFileSystemOps(FileSystemOps* replacement);

}  // namespace iw
