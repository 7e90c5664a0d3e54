#pragma once
// A file system for tests that fails chosen operations on chosen paths (tests run as root, so
// permission errors exist only this way). It installs itself as the process's file system for
// its lifetime.

#include "lib_base/sync_directory/file_system_ops.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace iw::test {

// The POSIX file system, except that chosen (operation, path) pairs fail with a chosen errno.
// An empty path fails the operation everywhere. Two-path operations match their first path.
class FailingFileSystemOps final : public PosixFileSystemOps {
public:
    FailingFileSystemOps() { setFileSystemOps(this); }
    ~FailingFileSystemOps() override { setFileSystemOps(nullptr); }

    void failOn(FsOp op, const QString& path, int code) {
        std::lock_guard lock(mutex_);
        failures_[{op, path}] = code;
    }
    // Copies from the path write the first half of the source to their target, then fail with
    // the code: a copy cut off mid-write (a full disk, or the process killed).
    void cutCopiesOf(const QString& from, int code) {
        std::lock_guard lock(mutex_);
        cutCopies_[from] = code;
    }
    void clearFailures() {
        std::lock_guard lock(mutex_);
        failures_.clear();
        cutCopies_.clear();
    }
    // Runs the action once, right after the next listing of the folder (on the thread that
    // listed it): a test changes the disk between two steps of the code under test.
    void onceAfterList(const QString& folder, std::function<void()> action) {
        std::lock_guard lock(mutex_);
        afterList_[folder] = std::move(action);
    }

    EntryInfo stat(const QString& path, LinkMode links) const override {
        check(FsOp::stat, path);
        return PosixFileSystemOps::stat(path, links);
    }
    std::vector<DirEntry> list(const QString& folder) const override {
        check(FsOp::list, folder);
        std::vector<DirEntry> entries = PosixFileSystemOps::list(folder);
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            if (const auto found = afterList_.find(folder); found != afterList_.end()) {
                action = std::move(found->second);
                afterList_.erase(found);
            }
        }
        if (action) action();
        return entries;
    }
    // Through list and stat above, so their failures and actions hold for it too.
    std::vector<ListedEntry> listWithInfo(const QString& folder, LinkMode links) const override {
        return FileSystemOps::listWithInfo(folder, links);
    }
    void writeFile(const QString& path, const QByteArray& bytes) override {
        check(FsOp::write, path);
        PosixFileSystemOps::writeFile(path, bytes);
    }
    void replaceFile(const QString& path, const QByteArray& bytes) override {
        check(FsOp::write, path);
        PosixFileSystemOps::replaceFile(path, bytes);
    }
    QByteArray readFile(const QString& path) const override {
        check(FsOp::read, path);
        return PosixFileSystemOps::readFile(path);
    }
    bool isPrefixOf(const QString& part, const QString& whole) const override {
        check(FsOp::read, part);
        return PosixFileSystemOps::isPrefixOf(part, whole);
    }
    void removeFile(const QString& path) override {
        check(FsOp::removeFile, path);
        PosixFileSystemOps::removeFile(path);
    }
    void removeDirectory(const QString& path) override {
        check(FsOp::removeDirectory, path);
        PosixFileSystemOps::removeDirectory(path);
    }
    void makeDirectory(const QString& path) override {
        check(FsOp::makeDirectory, path);
        PosixFileSystemOps::makeDirectory(path);
    }
    void rename(const QString& from, const QString& to) override {
        check(FsOp::rename, from);
        PosixFileSystemOps::rename(from, to);
    }
    void renameNoReplace(const QString& from, const QString& to) override {
        check(FsOp::rename, from);
        PosixFileSystemOps::renameNoReplace(from, to);
    }
    void copyFileNoReplace(const QString& from, const QString& to) override {
        check(FsOp::copy, from);
        PosixFileSystemOps::copyFileNoReplace(from, to);
    }
    void copyFile(const QString& from, const QString& to) override {
        checkCopy(from, to);
        PosixFileSystemOps::copyFile(from, to);
    }
    void copyFileUnflushed(const QString& from, const QString& to) override {
        checkCopy(from, to);
        PosixFileSystemOps::copyFileUnflushed(from, to);
    }
    void moveToTrash(const QString& path) override {
        check(FsOp::trash, path);
        PosixFileSystemOps::moveToTrash(path);
    }

private:
    void check(FsOp op, const QString& path) const {
        std::lock_guard lock(mutex_);
        for (const QString& key : {path, QString()}) {
            const auto found = failures_.find({op, key});
            if (found != failures_.end()) throw FileSystemError(op, path, found->second);
        }
    }

    // The failures of a copy, a cut one leaving half the bytes behind.
    void checkCopy(const QString& from, const QString& to) {
        check(FsOp::copy, from);
        if (const std::optional<int> code = cutCode(from)) {
            const QByteArray bytes = PosixFileSystemOps::readFile(from);
            PosixFileSystemOps::writeFile(to, bytes.left(bytes.size() / 2));
            throw FileSystemError(FsOp::copy, to, *code);
        }
    }

    std::optional<int> cutCode(const QString& from) const {
        std::lock_guard lock(mutex_);
        const auto found = cutCopies_.find(from);
        if (found == cutCopies_.end()) return std::nullopt;
        return found->second;
    }

    mutable std::mutex mutex_;
    std::map<std::pair<FsOp, QString>, int> failures_;
    std::map<QString, int> cutCopies_;
    mutable std::map<QString, std::function<void()>> afterList_;
};

}  // namespace iw::test
