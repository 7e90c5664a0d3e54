// The file operations of FileContainerController: clipboard, copy, move, delete, rename, new
// folders, imports and freeing downloaded copies.
#include "file_explorer/file_container_controller.h"

#include "operation_toasts.h"

#include "file_explorer/file_errors.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_moves.h"
#include "file_explorer/file_names.h"
#include "file_explorer/file_payload.h"
#include "file_explorer/file_texts.h"
#include "file_explorer/note_open_impl.h"
#include "file_explorer/recent_file_manager.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "new_sync/file_manager/db_file_repository.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QSet>

namespace iw::file_explorer {
namespace {

// A companion whose document is in the same list travels with its document.
bool travelsWithItsDocument(const FileEntity& entry, const QSet<QString>& paths) {
    // The document's path is the companion's path without its last extension. If ".ext" stands for
    // a mark extension, "/a/b.pdf.ext" loses four characters and "/a/b.pdf" is looked up in the
    // set. A companion listed without its document gives false, and the callers then copy it like
    // an ordinary file.
    const QString extension = splitExtension(entry.name()).second;
    return isMark(extension) && paths.contains(entry.path().chopped(extension.size()));
}


// Gives one log text: the head, the error text, a space, then the trace with one entry per line.
QString logLine(const QString& head, const std::exception_ptr& error) {
    return head + errorText(error) + u' ' + errorTrace(error).join(u'\n');
}

}  // namespace

// Runs through without suspending, so the clipboard is already set when the call returns. With
// nothing selected the clipboard is still replaced, by a payload encoded from an empty list.
QCoro::Task<> FileContainerController::addToClipboard(std::vector<SelectAble> items, bool isCopy) {
    std::vector<FileEntity> selected;
    for (const SelectAble& item : items) {
        if (item.selected) selected.push_back(item.entity);
    }
    auto* data = new QMimeData;
    // The payload is encoded the same way for both cases. Only the format name tells a later paste
    // whether to copy or to move.
    data->setData(isCopy ? kCopyFormat : kMoveFormat, encodeEntries(selected));
    // QClipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    co_return;
}

// Creates the folder if it is missing, and lets a failure pass to the awaiting caller as an
// exception. The batch copy, folder creation and import go through here before they write into a
// folder.
QCoro::Task<> FileContainerController::ensureFolder(QString folder) {
    QPointer<FileContainerController> self(this);
    const FileEntity entity = SDirectory::fromPath(folder);
    QCoro::Task<bool> asking = entity.exists();
    if (co_await std::move(asking)) co_return;
    QCoro::Task<FileEntity> creating = entity.create();
    co_await std::move(creating);
    // The controller may be gone after the awaits, so self is tested before a member is read. The
    // path itself has not changed; the signal makes views of this folder look again now that it
    // exists. If the user has moved on to another folder meanwhile, nothing is sent.
    if (self && !disposed_ && currentPath_ == folder) emit currentPathChanged();
}

// The result has three states: false when no name needs cleaning, true when the user agreed to the
// cleaning, and nullopt when the user refused. Callers must stop on nullopt and hand the plain
// bool on to copyFileTo. The replacement names are worked out only after the first check has found
// an illegal name.
QCoro::Task<std::optional<bool>> FileContainerController::askSanitizing(std::vector<FileEntity> entries, QString target) {
    QCoro::Task<bool> checking = hasIllegalInTree(entries);
    if (!co_await std::move(checking)) co_return false;
    QCoro::Task<QList<IllegalName>> collecting = collectIllegalFiles(entries, target);
    const QList<IllegalName> names = co_await std::move(collecting);
    QCoro::Task<bool> asking = seams_.confirmIllegalNames(names);
    if (!co_await std::move(asking)) co_return std::nullopt;
    co_return true;
}

// Copies the entries one after another and reports the whole batch with a single toast. The first
// failure ends the loop; entries copied before it stay in the target.
QCoro::Task<> FileContainerController::batchCopyFile(std::vector<FileEntity> entries, std::optional<QString> target,
                                                     bool isImport, bool needSanitizeIllegalChars) {
    if (!target) co_return;
    QPointer<FileContainerController> self(this);
    // This comes before the test for an empty list, so a call without entries still creates the
    // target folder.
    QCoro::Task<> preparing = ensureFolder(*target);
    co_await std::move(preparing);
    if (entries.empty()) co_return;
    // Stays false for a plain copy, which asks nothing unless needSanitizeIllegalChars is set.
    bool sanitize = false;
    if (isImport || needSanitizeIllegalChars) {
        QCoro::Task<std::optional<bool>> asking = askSanitizing(entries, *target);
        const std::optional<bool> agreed = co_await std::move(asking);
        if (!agreed) co_return;
        sanitize = *agreed;
    }
    // The set is filled from the complete list before copying starts, because a companion may
    // stand in front of its document.
    QSet<QString> paths;
    for (const FileEntity& entry : entries) paths.insert(entry.path());
    std::exception_ptr failure;
    try {
        for (const FileEntity& entry : entries) {
            if (travelsWithItsDocument(entry, paths)) continue;
            QCoro::Task<FileEntity> copying = delayDialog(copyFileTo(entry, *target, sanitize));
            co_await std::move(copying);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showOperationFailed(QStringLiteral("assistant_file_manager_copy"), failure);
        ALog(logLine(QStringLiteral("copy file error "), failure));
        co_return;
    }
    showOperationSucceeded(isImport ? QStringLiteral("file_explorer_import") : QStringLiteral("assistant_file_manager_copy"));
}

// Moves one entry, then its companion, and shows a toast of its own. A null target, or a target
// that would change nothing, ends the call silently.
QCoro::Task<> FileContainerController::moveFile(FileEntity entry, std::optional<QString> target) {
    if (!target) co_return;
    const PathRules& rules = platformPathRules();
    // A folder cannot go into itself or below itself: moving "/a" to "/a" or to "/a/b" stops here.
    if (entry.isDirectory() && (entry.path() == *target || rules.isInside(*target, entry.path()))) co_return;
    if (entry.parentPath() == *target) co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<FileEntity> moving = delayDialog(moveTo(entry, *target));
        const FileEntity moved = co_await std::move(moving);
        // The recent list is updated as soon as the document has moved, so it points to the new
        // place even if the companion's move then throws.
        RecentFileManager::instance().updatePath(entry, moved.path());
        // The companion always follows, named after the document's final name.
        if (isMupdfSupport(entry)) {
            // entry still holds the old path, which is how the companion that stayed behind is
            // found after the document has left.
            QCoro::Task<std::optional<FileEntity>> finding = getMark(entry);
            if (const std::optional<FileEntity> mark = co_await std::move(finding)) {
                // moveTo may settle on another name than the original. If the document arrives in
                // "/t" as "b.pdf" and the companion's extension is ".ext", the companion becomes
                // "/t/b.pdf.ext", and the two names keep matching.
                const QString markTarget = platformPathRules().join(*target, moved.name() + splitExtension(mark->name()).second);
                QCoro::Task<FileEntity> following = mark->rename(markTarget);
                co_await std::move(following);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Both steps share this handling: a companion that cannot follow is also reported as a failed
    // move, and the document's move is not undone.
    if (failure) {
        showOperationFailed(QStringLiteral("assistant_file_manager_move"), failure);
        ALog(QStringLiteral("move file error ") + errorText(failure));
        co_return;
    }
    showOperationSucceeded(QStringLiteral("assistant_file_manager_move"));
}

namespace {

// The document first, then its companion: a document that cannot go keeps its marks.
QCoro::Task<FileEntity> deleteWithMark(FileEntity entry) {
    // The companion is looked up while the document is still in place, and is held until the
    // document's removal has succeeded. If that removal throws, the code that deletes the
    // companion is not reached.
    std::optional<FileEntity> mark;
    if (isMupdfSupport(entry)) {
        QCoro::Task<std::optional<FileEntity>> finding = getMark(entry);
        mark = co_await std::move(finding);
    }
    QCoro::Task<FileEntity> removing = entry.remove();
    const FileEntity removed = co_await std::move(removing);
    if (mark) {
        QCoro::Task<FileEntity> markRemoving = mark->remove();
        co_await std::move(markRemoving);
    }
    co_return removed;
}

// The outcome of one task as a value; a null error means that it finished. Being a value, it lets
// a caller await many tasks without the first exception cutting its loop short.
struct Failure {
    std::exception_ptr error;
};

// Awaits the task and hands back its failure, if any.
QCoro::Task<Failure> failureOf(QCoro::Task<FileEntity> task) {
    Failure failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure.error = std::current_exception();
    }
    co_return failure;
}

}  // namespace

// Deletes each item it is given, whatever its selected flag says, so the caller has to pass just
// the entries that should go. The batch ends in one toast.
QCoro::Task<> FileContainerController::batchDelete(std::vector<SelectAble> items) {
    std::vector<QCoro::Task<Failure>> running;
    running.reserve(items.size());
    // A QCoro::Task starts running when it is created, so the deletions are all under way before
    // the first one is awaited.
    for (const SelectAble& item : items) running.push_back(failureOf(delayDialog(deleteWithMark(item.entity))));
    std::exception_ptr firstFailure;
    // The tasks are awaited in list order, and the loop goes on after a failure. If items 2 and 5
    // of 6 fail, the error of item 2 is reported and the other four items are still deleted.
    for (QCoro::Task<Failure>& task : running) {
        const Failure failure = co_await std::move(task);
        if (failure.error && !firstFailure) firstFailure = failure.error;
    }
    if (!firstFailure) {
        showOperationSucceeded(QStringLiteral("assistant_buttons_delete"));
        co_return;
    }
    showOperationFailed(QStringLiteral("assistant_buttons_delete"), firstFailure);
    ALog(QStringLiteral("delete file error , error: ") + errorText(firstFailure) + QStringLiteral(", stackTrace: ") +
         errorTrace(firstFailure).join(u'\n'));
}

// Removes the local copy of a cloud file and returns true if the copy was kept because it has
// local changes. A file without a local copy gives false. The companion is handled first and has
// no influence on the result.
QCoro::Task<bool> FileContainerController::deleteDownloaded(FileEntity file) {
    if (isMupdfSupport(file)) {
        // The path becomes part of an address, which needs forward slashes: "a\b" turns into
        // "a/b".
        const FileEntity mark = SFile::fromUri(inkwardenFile(getDocumentFile(file.path()).replace(u'\\', u'/')));
        QCoro::Task<bool> known = mark.exists();
        if (co_await std::move(known)) {
            // Two entities stand for one companion. mark is built from its cloud address and is
            // asked about local changes; markCopy is built from the path on disk, and it is the
            // one that gets removed.
            const FileEntity markCopy = SFile::fromPath(mark.getLocalFile());
            QCoro::Task<bool> present = markCopy.exists();
            const bool markPresent = co_await std::move(present);
            QCoro::Task<bool> changed = mark.hasLocalChange();
            // A companion with local changes stays on disk, since removing the copy would lose
            // them.
            if (markPresent && !co_await std::move(changed)) {
                QCoro::Task<FileEntity> removing = markCopy.remove();
                co_await std::move(removing);
                ALog(QStringLiteral("remove download file ") + markCopy.path());
            }
        }
    }
    // The same split as for the companion: file answers the question about changes, copy is what
    // gets deleted.
    const FileEntity copy = SFile::fromPath(file.getLocalFile());
    QCoro::Task<bool> present = copy.exists();
    bool kept = false;
    if (co_await std::move(present)) {
        QCoro::Task<bool> changed = file.hasLocalChange();
        kept = co_await std::move(changed);
        if (!kept) {
            QCoro::Task<FileEntity> removing = copy.remove();
            co_await std::move(removing);
            ALog(QStringLiteral("remove download file ") + copy.path());
        }
    }
    ALog(QStringLiteral("removeLocalFile ") + copy.path() + u' ' + (kept ? QStringLiteral("true") : QStringLiteral("false")));
    co_return kept;
}

// Frees the downloaded copies of cloud entries, one file at a time, and then asks the views to
// refresh. One file kept for its local changes is enough for the error toast, which appears once,
// after all entries have been handled.
QCoro::Task<> FileContainerController::removeLocalFile(std::vector<FileEntity> entries) {
    QPointer<FileContainerController> self(this);
    QStringList names;
    for (const FileEntity& entry : entries) names << entry.toString();
    ALog(QStringLiteral("removeLocalFile ") + names.join(QStringLiteral(", ")));
    bool kept = false;
    for (const FileEntity& entry : entries) {
        // Stays empty for entries that are neither a cloud file nor a cloud directory, so they are
        // passed over.
        std::vector<FileEntity> files;
        if (entry.kind() == EntityKind::cloudFile) {
            files.push_back(entry);
        } else if (entry.kind() == EntityKind::cloudDirectory) {
            // The files of a cloud directory come from the sync records, not from a listing of the
            // disk. Records of folders are dropped, because deleteDownloaded works on single
            // files.
            QCoro::Task<file_sync::SyncRecords> listing = file_sync::DBFileRepository::instance().listFile(entry.path(), true);
            const file_sync::SyncRecords below = co_await std::move(listing);
            for (const db::FileSyncInfoData& record : below)
                if (record.isFile) files.push_back(FileEntity::fromRecord(record));
        }
        for (const FileEntity& file : files) {
            QCoro::Task<bool> freeing = deleteDownloaded(file);
            if (co_await std::move(freeing)) kept = true;
        }
    }
    ALog(QStringLiteral("removeLocalFile ") + (kept ? QStringLiteral("true") : QStringLiteral("false")));
    if (kept) ui::toast_util::showError(iw::tr(QStringLiteral("file_explorer_sync_remove_download_file_error")));
    // The controller may have been destroyed during the awaits above, so refresh is called only if
    // it still exists.
    if (self) refresh();
}

// Renames the entry and its companion. Success shows no toast; a failure of either rename is shown
// and logged.
QCoro::Task<> FileContainerController::renameFile(FileEntity entry, QString name) {
    std::exception_ptr failure;
    try {
        // The companion must be found before the document is renamed, because the lookup starts
        // from the old entry.
        std::optional<FileEntity> mark;
        if (isMupdfSupport(entry)) {
            QCoro::Task<std::optional<FileEntity>> finding = getMark(entry);
            mark = co_await std::move(finding);
        }
        QCoro::Task<FileEntity> renaming = renameTo(entry, name);
        const FileEntity renamed = co_await std::move(renaming);
        if (mark) {
            // Uses the name the document really got, not the requested one. A document that ends
            // as "b.pdf" gives its companion the name "b.pdf" plus the companion's own extension.
            QCoro::Task<FileEntity> following = renameTo(*mark, renamed.name() + splitExtension(mark->name()).second);
            co_await std::move(following);
        }
        // Reached only when both renames have gone through.
        RecentFileManager::instance().updatePath(entry, renamed.path());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    showOperationFailed(QStringLiteral("assistant_file_manager_rename"), failure);
    ALog(logLine(QStringLiteral("rename file error "), failure));
}

// Creates a folder below parent and returns it. nullopt means that there was no parent or that the
// name was refused; failures of the file system leave as exceptions, which createFolder turns into
// a toast.
QCoro::Task<std::optional<FileEntity>> FileContainerController::create(std::optional<QString> parent, QString name) {
    if (!parent) co_return std::nullopt;
    QCoro::Task<> preparing = ensureFolder(*parent);
    co_await std::move(preparing);
    // Trimming comes before the check, so a name made of spaces is judged as an empty one, and the
    // folder is created without outer spaces.
    const QString trimmed = name.trimmed();
    if (const std::optional<QString> refused = getIllegalFileNameMsg(trimmed)) {
        ui::toast_util::showError(*refused);
        co_return std::nullopt;
    }
    // autoRename decides the final path, so the returned entity, not the typed name, tells what
    // was created.
    QCoro::Task<QString> naming = autoRename(*parent, trimmed);
    const QString path = co_await std::move(naming);
    QCoro::Task<FileEntity> creating = SDirectory::fromPath(path).create();
    co_return co_await std::move(creating);
}

QCoro::Task<> FileContainerController::createFolder(std::optional<QString> parent, QString name) {
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<FileEntity>> creating = create(std::move(parent), std::move(name));
        // An empty result needs no toast here: a refused name has already shown its own message.
        if (co_await std::move(creating)) ALog(QStringLiteral("FileExplorerWidget _createFold()"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) showOperationFailed(QStringLiteral("assistant_file_manager_add_dir"), failure);
}

// Copies the picked paths into the current folder and returns the copies. nullopt means that
// nothing was attempted: no folder is open, nothing was picked, or the user refused the cleaning
// of names. Failures are thrown to the caller.
QCoro::Task<std::optional<std::vector<FileEntity>>> FileContainerController::import(std::optional<QStringList> paths) {
    if (!currentPath_ || !paths || paths->isEmpty()) co_return std::nullopt;
    // Kept by value, because the user may open another folder while the question or the copies are
    // pending.
    const QString target = *currentPath_;
    QCoro::Task<> preparing = ensureFolder(target);
    co_await std::move(preparing);
    std::vector<FileEntity> entries;
    for (const QString& path : *paths) entries.push_back(FileEntity::fromPath(path));
    QCoro::Task<std::optional<bool>> asking = askSanitizing(entries, target);
    const std::optional<bool> sanitize = co_await std::move(asking);
    if (!sanitize) co_return std::nullopt;
    const QSet<QString> picked(paths->begin(), paths->end());
    std::vector<QCoro::Task<FileEntity>> copies;
    for (const FileEntity& entry : entries) {
        if (travelsWithItsDocument(entry, picked)) continue;
        // The copy starts with this call, so the copies run side by side, unlike those of
        // batchCopyFile.
        copies.push_back(copyFileTo(entry, target, *sanitize));
    }
    std::vector<FileEntity> copied;
    // Awaiting in list order keeps the results in the order of the picked paths. The first failure
    // met here is thrown on.
    for (QCoro::Task<FileEntity>& copy : copies) copied.push_back(co_await std::move(copy));
    co_return copied;
}

QCoro::Task<> FileContainerController::importFile() {
    ALog(QStringLiteral("fileImport"));
    std::exception_ptr failure;
    std::optional<std::vector<FileEntity>> result;
    try {
        QCoro::Task<std::optional<QStringList>> picking = seams_.pickFiles();
        std::optional<QStringList> paths = co_await std::move(picking);
        // A cancelled picker passes its nullopt through import, which returns nullopt as well.
        // That case is logged as "null" and shows no toast.
        QCoro::Task<std::optional<std::vector<FileEntity>>> importing = delayDialog(import(std::move(paths)));
        result = co_await std::move(importing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        ALog(QStringLiteral("fileImport complete ") + (result ? QString::number(result->size()) : QStringLiteral("null")));
        if (result) showOperationSucceeded(QStringLiteral("file_explorer_import"));
        co_return;
    }
    ALog(QStringLiteral("import file: ") + errorText(failure) + u'\n' + errorTrace(failure).join(u'\n'));
    try {
        // Throwing the stored exception again lets the handlers choose by its type. The two file
        // error types show their own message alone; other failures get the general text, and the
        // null pointer keeps details out of it.
        std::rethrow_exception(failure);
    } catch (const FileSystemError&) {
        ui::toast_util::showError(toMessage(failure));
    } catch (const FileException&) {
        ui::toast_util::showError(toMessage(failure));
    } catch (...) {
        showOperationFailed(QStringLiteral("file_explorer_import"), nullptr);
    }
}

}  // namespace iw::file_explorer
