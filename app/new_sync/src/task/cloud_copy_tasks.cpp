// The cloud copy task and the first download.

#include "new_sync/task/cloud_copy_tasks.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/db/time_util.h"
#include "new_sync/file_compare/file_status_parser.h"
#include "new_sync/file_manager/file_manager.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"
#include "new_sync/utils/record_path_rules.h"

#include "lib_base/alog.h"

#include <QFileInfo>

#include <algorithm>

namespace iw::file_sync {

FromCloudCopyTask::FromCloudCopyTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store,
                                     std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, QString sourceId,
                                     QString copyId, QString copyPath)
    : SyncRunnable(std::move(cloudMgr), std::move(store), std::move(listener), std::move(callback)),
      sourceId_(std::move(sourceId)),
      copyId_(std::move(copyId)),
      copyPath_(std::move(copyPath)) {}

// Requests in flight are cancelled before the status is set and reported.
void FromCloudCopyTask::cancel() {
    if (cloudMgr()) cloudMgr()->cancelHttpRequest();
    setStatus(SyncRunnableStatus::auto_canceled);
    report(SyncRunnableStatus::auto_canceled);
}

// Brings a copy made in the cloud to the local side. A single file is copied from the local file
// that already has the source's content, which saves a download; a folder is handled by running a
// cloud task for each entry of its subtree.
QCoro::Task<> FromCloudCopyTask::run() {
    // Keeps the task alive while the coroutine is suspended, even if its owner lets go of it.
    const auto self = shared_from_this();
    ALog(QStringLiteral("copy from cloud run :") + sourceId_ + QStringLiteral("   ") + copyId_ + QStringLiteral("  ") + copyPath_);
    listener()->onOperation(FileOperation(OperationType::scanFile, OperationSource::cloud, copyPath_), -1, -1);
    const std::optional<CloudResult> copy = co_await cloudMgr()->getFileById(copyId_);
    if (!copy || !containerInSelectedDir(copy->path)) co_return;
    ALog(QStringLiteral("destCloudResult:") + copy->toString());
    // An entry that does not say what it is counts as a file.
    if (copy->isFile.value_or(true)) {
        const SyncRecords sources = co_await store()->getByServerId(sourceId_);
        if (sources.empty() || !sources.front().path) {
            ALog(QStringLiteral("The file to be copied does not exist!"));
            co_return;
        }
        co_await _copyLocalFile(absolutePath(*sources.front().path), *copy);
        co_return;
    }
    QList<CloudResult> subtree = co_await cloudMgr()->getChildrenById(copyId_, true);
    // Sorts by depth so that a folder comes before what lies in it: a\b with two segments precedes
    // a\b\c with three. Entries of equal depth keep the order the cloud gave them.
    std::stable_sort(subtree.begin(), subtree.end(), [](const CloudResult& a, const CloudResult& b) {
        return countPathSegments(a.path.value_or(QString())) < countPathSegments(b.path.value_or(QString()));
    });
    // The copied folder itself goes in front, ahead of all its contents.
    subtree.prepend(*copy);
    const SharedCloudListing listing = std::make_shared<CloudListing>();
    // The listing is filled completely before the first task runs, because all tasks share it and
    // a task may need an entry other than its own.
    for (const CloudResult& entry : subtree) {
        if (entry.serverId) listing->put(*entry.serverId, entry);
    }
    for (const CloudResult& entry : subtree) {
        if (entry.serverId) co_await runCloudTask(*entry.serverId, listing);
    }
}

QCoro::Task<> FromCloudCopyTask::runCloudTask(QString serverId, SharedCloudListing listing) {
    // The entry built here carries the id alone. Both callers put the full cloud entry into the
    // listing before they call.
    const TaskContext context{cloudMgr(), store(), listener(), callback(), std::move(listing)};
    CloudResult entry;
    entry.serverId = serverId;
    const std::shared_ptr<FromCloudTask> task = PathCloudResult::createTask(entry, context);
    co_await task->run();
}

// Copies source to the place of the cloud entry and writes the record that ties the two together.
// The target can change twice on the way, once when the name is taken or trimmed and once more
// after the bytes are copied, so the record is built from the final target and not from the cloud
// path.
QCoro::Task<> FromCloudCopyTask::_copyLocalFile(QString source, CloudResult copy) {
    const QString copyPath = copy.path.value_or(QString());
    // The copy's path is the cloud's word: it must lie inside the sync folder.
    try {
        insideSyncRoot(copyPath);
        hasIllegalCharacters(recordPathRules().basename(copyPath), copyPath);
    } catch (const SyncException& refused) {
        // Only these two codes mean the path itself is refused, which is reported as a skipped
        // item; other errors end the task.
        if (refused.code() != ErrorCode::PATH_ILLEGAL && refused.code() != ErrorCode::ILLEGAL_CHARACTERS) throw;
        listener()->onSkipped(refused.code(), copyPath);
        co_return;
    }
    QString target = absolutePath(copyPath);
    ALog(QStringLiteral("copyLocalFile:sourcePath=") + source + QStringLiteral(" destFile ") + target);
    if (QFileInfo(target).isFile()) {
        const std::optional<SyncRecord> there = co_await store()->get(copyPath);
        // A file whose record already has this copy's id is the result of an earlier run, so there
        // is nothing left to do.
        if (there && there->serverId == copy.serverId) {
            ALog(copy.serverId.value_or(QString()) + QStringLiteral(" exist, not copy!"));
            co_return;
        }
        // The file there belongs to something else and is kept; the copy takes a new name beside
        // it.
        target = absolutePath(generateNewPath(true, copyPath));
        ALog(QStringLiteral("dest file exist, generate new name:") + target);
    } else {
        const QString name = recordPathRules().basename(copyPath);
        const QString folder = recordPathRules().dirname(copyPath);
        const QString trimmed = trimFileNameToFitLength(name);
        // An item at the top has an empty folder, and joining it would put a stray separator in
        // front of the name.
        target = absolutePath(folder.isEmpty() ? trimmed : folder + QLatin1Char('\\') + trimmed);
    }
    // The same operation object is reported at the start and at the end, so the listener can match
    // the two even if the target changes in between.
    const FileOperation operation(OperationType::copy, OperationSource::local, target);
    listener()->onOperation(operation, -1, -1);
    // The bytes go to an ignored sibling first, so a copy cut off leaves nothing a scan would
    // take for the user's file; a run again writes the sibling anew.
    const LocalEntity sibling = createFromPath(absolutePath(generateTempPath(copyPath)), true);
    if (!co_await iw::file_sync::copy(createFromPath(source, true), sibling)) throw SyncException(ErrorCode::UNKNOWN, copyPath);
    // The copy takes only a free place: a file there (a trimmed name's, or one written while the
    // copy ran) is kept and the copy takes a conflict name.
    if (!placeUnchanged(target, {})) target = absolutePath(generateNewPath(true, relativePath(target)));
    // Covers the conflict name as well: it is tried once, and if that place is taken too the task
    // fails rather than replace a file.
    if (!placeUnchanged(target, {})) throw SyncException(ErrorCode::UNKNOWN, copyPath, QStringLiteral("no free name for the copy"));
    const LocalEntity targetItem = createFromPath(target, true);
    if (!co_await moveFromIgnoredName(sibling, targetItem)) throw SyncException(ErrorCode::UNKNOWN, copyPath);
    const QString relative = relativePath(target);
    // The record's path is where the file landed, while lastPath is the cloud's path; when they
    // differ, that difference is what shows as a local move. Hash and size are the cloud entry's,
    // the modification time is read from the file just placed.
    SyncCompanion companion = FileDBStore::createEntity(relative, db::FileEventType::cloud, true);
    companion.eventType = {};
    companion.lastPath = std::optional<QString>(copyPath);
    companion.serverId = copy.serverId;
    companion.lastMd5 = copy.md5;
    companion.lastSize = std::optional<std::int64_t>(copy.size.value_or(0));
    companion.lastModified = lastModifiedSync(targetItem);
    co_await store()->updateOrInsertEntity(companion);
    listener()->onOperationComplete(operation);
    if (relative != copyPath) {
        // The record shows a local move now: the cloud copy takes the local name.
        const SharedCloudListing listing = std::make_shared<CloudListing>();
        listing->put(copy.serverId.value_or(QString()), copy);
        co_await runCloudTask(copy.serverId.value_or(QString()), listing);
    }
}

FirstSyncTask::FirstSyncTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                             std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, QString path)
    : SingleSyncTask(std::move(cloudMgr), std::move(store), std::move(listing), std::move(listener), std::move(callback)),
      path_(std::move(path)) {}

// Has to succeed before execute, which uses record_ and cloudEntry_ without testing them first. A
// record without a server id, or an id the cloud no longer knows, ends in FILE_NOT_EXIST.
QCoro::Task<> FirstSyncTask::initData() {
    ALog(QStringLiteral("initData: ") + path_);
    record_ = co_await store()->get(path_);
    if (!record_ || !record_->serverId || record_->serverId->isEmpty()) {
        throw SyncException(ErrorCode::FILE_NOT_EXIST, path_, QStringLiteral("no synced record"));
    }
    cloudEntry_ = co_await cloudMgr()->getFileById(*record_->serverId);
    if (!cloudEntry_) throw SyncException(ErrorCode::FILE_NOT_EXIST, path_, QStringLiteral("no cloud entry"));
}

QString FirstSyncTask::downloadPlace(const QString& cloudPath) const {
    return cloudPath != path_ && equalsIgnoreCase(cloudPath, path_) ? path_ : cloudPath;
}

// Downloads the entry and then, if the record ended up at a path other than the requested one,
// moves the item to path_.
QCoro::Task<> FirstSyncTask::execute(db::FileEventType local, db::FileEventType cloud) {
    ALog(QStringLiteral("execute: ") + typeName() + QStringLiteral(" ") + record_->toString() + QStringLiteral(" ") +
         cloudEntry_->toString() + QStringLiteral(" ") + db::fieldText(local) + QStringLiteral(" ") + db::fieldText(cloud));
    // A local change not yet synced is the user's work: it is never replaced.
    if (record_->isFile && (local == db::FileEventType::modify || local == db::FileEventType::moveModify)) {
        ALog(QStringLiteral("FirstSyncTask local file changed, not replaced: ") + path_, ALogMode::warning);
        co_return;
    }
    co_await createOrDownload(false);
    // Tested again because createOrDownload may have changed record_. With the item already at the
    // requested path no move is needed.
    if (!record_ || !record_->path || pathsEqual(record_->path, path_)) co_return;
    ALog(QStringLiteral("download file renamed ") + path_ + QStringLiteral(", ") + record_->toString());
    // The moves below replace the file at the requested path: only the one this task saw there.
    const auto requestedPlaceKept = [this] {
        // Returns true when the move must not happen. It is called right before the moves, after
        // the awaits, since the file can change while the task is suspended.
        if (placeUnchanged(absolutePath(path_), seenLocal_)) return false;
        ALog(QStringLiteral("FirstSyncTask local file changed, not replaced: ") + path_, ALogMode::warning);
        return true;
    };
    if (!record_->serverId) {
        if (requestedPlaceKept()) co_return;
        co_await localMove(false, *record_->path, path_, false);
        co_return;
    }
    const SyncRecords carriers = co_await store()->getByServerId(*record_->serverId);
    // A move is needed only when at least two records carry this server id; with fewer, there is
    // no second item to bring together with the first.
    if (carriers.size() < 2) co_return;
    const std::optional<SyncRecord> atPath = co_await store()->get(path_);
    ALog(QStringLiteral("download file sourceFile ") + (atPath ? atPath->toString() : QStringLiteral("null")));
    if (requestedPlaceKept()) co_return;
    if (atPath) {
        // Both places have to pass their check; if either yields none, nothing is moved.
        const std::optional<QString> from = checkedLocalPlace(*record_->path, false);
        const std::optional<QString> to = checkedLocalPlace(path_, true);
        if (from && to) co_await moveToByPath(*from, *to);
        co_return;
    }
    co_await localMove(false, *record_->path, path_, false);
}

}  // namespace iw::file_sync
