/*
 * Renames, moves and copies entries onto names that are free in the target folder. A free name is
 * looked up on disk and the operation then tried on it; when another entry takes that name in
 * between, the search goes on from the next number. Renames, moves, copies and the clean-up of
 * copied folder trees share this loop, and copyFileTo also brings a document's ".mark" file along
 * under the matching name.
 */
#include "file_explorer/file_moves.h"

#include "cross_file/disk_job.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_names.h"

#include "lib_base/alog.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/file_system_ops.h"

#include <cerrno>
#include <functional>

namespace iw::file_explorer {
namespace {

struct FreeName {
    QString path;
    std::optional<int> index;
};


std::optional<int> nextIndex(std::optional<int> index) { return index.value_or(0) + 1; }

FreeName freeNameNow(const QString& folder, QString name, std::optional<int> index, bool sanitize) {
    // Cleaning would turn the leading dot into an underscore, so this name is left out of it.
    if (sanitize && name != QStringLiteral(".DS_Store")) name = sanitizeFileName(name);
    // With "a.txt" and "a(1).txt" present, the plain name and 1 are passed over and "a(2).txt"
    // comes back with index 2.
    for (;; index = nextIndex(index)) {
        const QString path = platformPathRules().join(folder, numberedName(name, index));
        if (!fileSystemOps().stat(path).exists()) return {path, index};
    }
}

QCoro::Task<FreeName> freeName(QString folder, QString name, std::optional<int> index, bool sanitize) {
    QCoro::Task<FreeName> finding = onDisk([folder, name, index, sanitize] { return freeNameNow(folder, name, index, sanitize); });
    co_return co_await std::move(finding);
}

// Only an EEXIST from the file system means the name was lost to another entry; other failures
// must reach the caller instead of being retried.
bool takenMeanwhile(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const FileSystemError& failure) {
        return failure.code() == EEXIST;
    } catch (...) {
        return false;
    }
}

// Runs the operation on a free name of the folder, taking the next number while another
// entry takes the name first.
using NameOperation = std::function<QCoro::Task<FileEntity>(QString path)>;
QCoro::Task<FileEntity> onFreeName(QString folder, QString name, bool sanitize, NameOperation operation) {
    std::optional<int> index;
    for (;;) {
        QCoro::Task<FreeName> finding = freeName(folder, name, index, sanitize);
        const FreeName free = co_await std::move(finding);
        // A co_await can't stand inside a catch handler, so the exception is carried out of it
        // before the next round waits again.
        std::exception_ptr failure;
        try {
            QCoro::Task<FileEntity> running = operation(free.path);
            co_return co_await std::move(running);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!takenMeanwhile(failure)) std::rethrow_exception(failure);
        // The number just tried is taken now; a plain name goes on with 1, index 3 with 4.
        index = nextIndex(free.index);
    }
}

}  // namespace

QCoro::Task<QString> autoRename(QString folder, QString name, std::optional<int> index, bool sanitizeIllegalChars) {
    QCoro::Task<FreeName> finding = freeName(folder, name, index, sanitizeIllegalChars);
    co_return (co_await std::move(finding)).path;
}

QCoro::Task<FileEntity> renameTo(FileEntity entity, QString newName) {
    const QString folder = entity.parentPath();
    // A change of case only, as "Photo.jpg" to "photo.jpg", is tried directly: where the file
    // system ignores case, the free-name search would find the entry itself and number it. If the
    // name turns out to be taken, the numbered way below follows.
    if (newName.compare(entity.name(), Qt::CaseInsensitive) == 0) {
        std::exception_ptr failure;
        try {
            QCoro::Task<FileEntity> renaming = entity.rename(platformPathRules().join(folder, newName));
            co_return co_await std::move(renaming);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!takenMeanwhile(failure)) std::rethrow_exception(failure);
    }
    QCoro::Task<FileEntity> renaming =
        onFreeName(folder, newName, false, [entity](QString path) { return entity.rename(std::move(path)); });
    co_return co_await std::move(renaming);
}

QCoro::Task<FileEntity> moveTo(FileEntity entity, QString folder) {
    // In its own folder the entry's name would count as taken and the move would number it.
    if (entity.parentPath() == folder) co_return entity;
    const QString oldPath = entity.path();
    QCoro::Task<FileEntity> moving = onFreeName(folder, entity.name(), false, [entity, oldPath](QString path) {
        ALog(QStringLiteral(" moveTo() newFilePath ") + path + QStringLiteral("  path ") + oldPath);
        return entity.rename(std::move(path));
    });
    co_return co_await std::move(moving);
}

QCoro::Task<FileEntity> copyTo(FileEntity entity, QString folder, bool sanitizeIllegalChars) {
    QCoro::Task<FileEntity> copying =
        onFreeName(folder, entity.name(), sanitizeIllegalChars, [entity](QString path) { return entity.copy(std::move(path)); });
    co_return co_await std::move(copying);
}

QCoro::Task<FileEntity> copyFileTo(FileEntity entity, QString folder, bool sanitizeIllegalChars) {
    QCoro::Task<FileEntity> copying = copyTo(entity, folder, sanitizeIllegalChars);
    const FileEntity copy = co_await std::move(copying);
    if (sanitizeIllegalChars && copy.isDirectory()) {
        QCoro::Task<> cleaning = sanitizeDirectoryTree(copy);
        co_await std::move(cleaning);
    }
    if (!isMupdfSupport(entity)) co_return copy;
    try {
        QCoro::Task<std::optional<FileEntity>> finding = getMark(entity);
        const std::optional<FileEntity> mark = co_await std::move(finding);
        if (mark) {
            QCoro::Task<FileEntity> markCopying = copyTo(*mark, folder, sanitizeIllegalChars);
            const FileEntity markCopy = co_await std::move(markCopying);
            const auto [markBase, extension] = splitExtension(markCopy.name());
            // The mark is copied with its own free-name search, so the two names can drift apart:
            // with "book.pdf" taken but "book.pdf.mark" free, the copies are "book(1).pdf" and
            // "book.pdf.mark", and the mark becomes "book(1).pdf.mark".
            if (markBase != copy.name()) {
                QCoro::Task<FileEntity> renaming = renameTo(markCopy, copy.name() + extension);
                co_await std::move(renaming);
            }
        }
    } catch (...) {
        // The document is already copied, so a failure with its mark is logged and the copy still
        // returned.
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("copy error ") + errorText(error) + QStringLiteral(", ") + errorTrace(error).join(u'\n'));
    }
    co_return copy;
}

// The folder given keeps its own name; only what lies below it is cleaned.
QCoro::Task<> sanitizeDirectoryTree(FileEntity folder) {
    ALog(QStringLiteral("_sanitizeDirectoryTree ") + folder.path());
    QCoro::Task<std::vector<FileEntity>> listing = folder.list();
    const std::vector<FileEntity> children = co_await std::move(listing);
    for (const FileEntity& child : children) {
        // Contents go first: renaming a folder before them would make the paths listed from it
        // stale.
        if (child.isDirectory()) {
            QCoro::Task<> cleaning = sanitizeDirectoryTree(child);
            co_await std::move(cleaning);
        }
        if (!getIllegalFileNameMsg(child.name())) continue;
        QCoro::Task<bool> asking = child.exists();
        if (!co_await std::move(asking)) continue;
        QCoro::Task<FileEntity> renaming =
            onFreeName(child.parentPath(), child.name(), true, [child](QString path) { return child.rename(std::move(path)); });
        co_await std::move(renaming);
    }
}

}  // namespace iw::file_explorer
