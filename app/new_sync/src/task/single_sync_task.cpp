/*
 * Brings one item into step between the disk and the cloud. After initData(), run() works out what
 * happened on each side and drops moves and edits that turn out to need no work. execute() then
 * gets a plan from matrixPlan, and runStep carries out its steps in order. The steps share
 * record_, cloudEntry_ and the cloud listing, which writeRecord and updateCloudList refresh.
 * However run() ends, by success, skip, cancel or failure, it releases the coroutines waiting in
 * finished().
 */
#include "new_sync/task/single_sync_task.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/task/from_tasks.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace iw::file_sync {
namespace {

using db::FileEventType;

bool isMoveKind(FileEventType kind) { return kind == FileEventType::move || kind == FileEventType::moveModify; }

}  // namespace

// A missing listing becomes an empty one, because the lookups below use listing_ without a null
// check.
SingleSyncTask::SingleSyncTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                               std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback)
    : SyncRunnable(std::move(cloudMgr), std::move(store), std::move(listener), std::move(callback)),
      listing_(listing ? std::move(listing) : std::make_shared<CloudListing>()) {}

IFileSyncListener& SingleSyncTask::listenerRef() const { return *listener(); }

// An exception is kept until the scan operation has been closed and the waiters released, and only
// then thrown on. ReturnFunction is the quiet way out after a cancel: it ends the run without an
// error for the caller.
QCoro::Task<> SingleSyncTask::run() {
    running_ = true;
    std::optional<FileOperation> scan;
    std::exception_ptr failure;
    try {
        co_await initData();
        if (skipped_) {
            _completeFinished();
            co_return;
        }
        std::optional<QString> path;
        // A record that has no path now is still known by its lastPath.
        if (record_) path = record_->path && !record_->path->isEmpty() ? record_->path : record_->lastPath;
        const std::optional<QString> cloudPath = cloudEntry_ ? cloudEntry_->path : std::nullopt;
        scan = FileOperation(OperationType::scanFile, OperationSource::local,
                             path && !path->isEmpty() ? *path : cloudPath.value_or(QString()));
        listenerRef().onOperation(*scan, -1, -1);
        const LocalItemState localState = record_ ? readLocalState(*record_) : LocalItemState{};
        seenLocal_ = localState;
        FileEventType local = parseLocalFile(record_, localState, !cloudEntry_);
        FileEventType cloud = parseCloudFile(cloudEntry_, record_, copyFlag_);
        abortIfCancelled();
        // Both sides already agree on the place, so no move is left to carry out and only lastPath
        // has to catch up. A move then counts as noChange and a moveModify as modify, which leaves
        // just the content to sync.
        if ((isMoveKind(local) || isMoveKind(cloud)) && path && cloudPath && *path == *cloudPath) {
            ALog(QStringLiteral("2端路径一致, 需修改lastPath"));
            FileSyncUpdater updater = recordUpdater();
            updater.setLastPath(path);
            co_await writeRecord(updater);
            const auto settle = [](FileEventType kind) {
                if (kind == FileEventType::move) return FileEventType::noChange;
                if (kind == FileEventType::moveModify) return FileEventType::modify;
                return kind;
            };
            local = settle(local);
            cloud = settle(cloud);
        }
        // A modify may come from a new time or size over the same content, so the hash decides. It
        // is computed afresh, not taken from the cache. When it equals lastMd5, only size and time
        // are stored, and the edit is dropped: modify becomes noChange, moveModify becomes move.
        if (path && record_ && hasSyncRecord(*record_) && localState.exists && record_->isFile &&
            (local == FileEventType::modify || local == FileEventType::moveModify)) {
            const QString md5 = co_await _getMd5(*path, false);
            if (md5 == record_->lastMd5) {
                ALog(QStringLiteral("本地md5相同，无需同步"));
                FileSyncUpdater updater = recordUpdater();
                updater.setLastSize(localState.size);
                updater.setLastModified(localState.modified);
                co_await writeRecord(updater);
                local = local == FileEventType::modify ? FileEventType::noChange : FileEventType::move;
            }
        }
        co_await execute(local, cloud);
        ALog(QStringLiteral("SingleSyncTask run() success "), ALogMode::warning);
    } catch (const ReturnFunction&) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (scan) listenerRef().onOperation(*scan, 1, 1);
    _completeFinished();
    if (failure) std::rethrow_exception(failure);
}

// While run() is active, it releases the waiters itself once it stops at abortIfCancelled() or on
// an error. A task that was never started has no run() to do so, hence the call at the end.
void SingleSyncTask::cancel() {
    ALog(QStringLiteral("SingleSyncTask cancel()"), ALogMode::warning);
    cancelled_ = true;
    setStatus(SyncRunnableStatus::auto_canceled);
    if (cloudMgr()) cloudMgr()->cancelHttpRequest();
    report(SyncRunnableStatus::auto_canceled);
    if (!running_) _completeFinished();
}

// Must be called from code under the try block in run(), which swallows the ReturnFunction thrown
// here.
void SingleSyncTask::abortIfCancelled() {
    if (!cancelled_) return;
    setStatus(SyncRunnableStatus::auto_canceled);
    report(SyncRunnableStatus::auto_canceled);
    throw ReturnFunction();
}

// Works once; later calls return at the flag. The list is emptied before any waiter is resumed,
// and each one is queued to the application's event loop, so that waiting code does not run inside
// run() or cancel().
void SingleSyncTask::_completeFinished() {
    if (finished_->done) return;
    finished_->done = true;
    for (const std::coroutine_handle<> handle : std::exchange(finished_->waiting, {})) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
}

namespace {

// Does not suspend when the task is already done. The raw pointers stay valid because finished()
// holds the shared state in its own coroutine frame.
struct FinishedAwaiter {
    bool* done;
    std::vector<std::coroutine_handle<>>* waiting;
    bool await_ready() const { return *done; }
    void await_suspend(std::coroutine_handle<> handle) { waiting->push_back(handle); }
    void await_resume() const {}
};

}  // namespace

QCoro::Task<> SingleSyncTask::finished() {
    const auto state = finished_;  // the waiters' list outlives the task
    FinishedAwaiter awaiter{&state->done, &state->waiting};
    co_await awaiter;
}

// Steps are awaited one after another, so a later one sees the record_ and cloudEntry_ that an
// earlier one left behind. The first exception ends the plan.
QCoro::Task<> SingleSyncTask::execute(FileEventType local, FileEventType cloud) {
    ALog(QStringLiteral("execute: ") + typeName() + QStringLiteral(" ") + (record_ ? record_->toString() : QStringLiteral("null")) +
         QStringLiteral(" ") + (cloudEntry_ ? cloudEntry_->toString() : QStringLiteral("null")) + QStringLiteral(" ") +
         db::fieldText(local) + QStringLiteral(" ") + db::fieldText(cloud));
    const Plan plan = matrixPlan(local, cloud, record_.has_value(), cloudEntry_.has_value());
    for (const PlanStep& step : plan) co_await runStep(step);
}

// The move steps dereference both record_ and cloudEntry_, and a nested task dereferences the one
// its id comes from, so the plan may contain them only when those exist.
QCoro::Task<> SingleSyncTask::runStep(PlanStep step) {
    const bool check = step.check == CheckExisting::yes;
    switch (step.action) {
        case PlanAction::nothing: ALog(QStringLiteral("nothing")); break;
        case PlanAction::synced: reportSynced(); break;
        case PlanAction::localCreate: co_await _localCreate(); break;
        case PlanAction::download: co_await createOrDownload(check); break;
        case PlanAction::upload: co_await _cloudCreate(check); break;
        case PlanAction::localDelete: co_await _localDelete(); break;
        case PlanAction::cloudDelete: co_await _cloudDelete(); break;
        case PlanAction::localMove:
            co_await localMove(true, record_->path.value_or(QString()), cloudEntry_->path.value_or(QString()), true);
            break;
        case PlanAction::cloudMove:
            // The paths go in the opposite order to localMove: the cloud path first, then the
            // record's.
            co_await _cloudMove(true, cloudEntry_->path.value_or(QString()), record_->path.value_or(QString()), true);
            break;
        case PlanAction::moveAndMove: co_await _moveAndMove(); break;
        case PlanAction::modifyAndModify: co_await _modifyAndModify(); break;
        case PlanAction::cloudCopy: co_await _cloudCopy(); break;
        case PlanAction::nestedCloudTask: {
            const std::optional<QString> id = step.nestedId == NestedId::cloudEntryId ? cloudEntry_->serverId : record_->serverId;
            if (!id || id->isEmpty()) throw SyncException(ErrorCode::UNKNOWN, std::nullopt, QStringLiteral("nested task without an id"));
            co_await runNestedCloudTask(*id);
            break;
        }
    }
}

void SingleSyncTask::reportSynced() {
    std::optional<QString> path = record_ ? record_->path : std::nullopt;
    if (!path && cloudEntry_) path = cloudEntry_->path;
    listenerRef().onSynced(path.value_or(QString()));
}

// The nested task starts from nothing but the server id, yet shares this task's store, listener
// and listing. It is awaited, so its exception ends this run too.
QCoro::Task<> SingleSyncTask::runNestedCloudTask(QString serverId) {
    const TaskContext context{cloudMgr(), store(), listener(), callback(), listing_};
    CloudResult entry;
    entry.serverId = serverId;
    const std::shared_ptr<FromCloudTask> nested = PathCloudResult::createTask(entry, context);
    co_await nested->run();
}

QCoro::Task<std::optional<CloudResult>> SingleSyncTask::getCloudByPath(QString path) {
    std::optional<CloudResult> found = co_await cloudMgr()->getFileByPath(path);
    co_return found;
}

// The listing answers first; the cloud is asked only for an id it lacks, and not at all with
// listingOnly. An empty id gives nullopt.
QCoro::Task<std::optional<CloudResult>> SingleSyncTask::getCloudByServerId(std::optional<QString> serverId, bool listingOnly) {
    if (!serverId || serverId->isEmpty()) co_return std::nullopt;
    if (std::optional<CloudResult> known = listing_->find(*serverId)) co_return known;
    if (listingOnly) co_return std::nullopt;
    std::optional<CloudResult> found = co_await cloudMgr()->getFileById(*serverId);
    co_return found;
}

// Finds entries at any depth, without the folder itself. The trailing backslash in the prefix
// keeps "a\bc" out of the results for "a\b". If the listing has nothing below the path, the cloud
// is asked, unless listingOnly is set.
QCoro::Task<QList<CloudResult>> SingleSyncTask::getCloudSubFilesByPath(QString path, bool listingOnly) {
    QList<CloudResult> below;
    const QString prefix = path + QLatin1Char('\\');
    for (const CloudResult& entry : listing_->entries()) {
        if (entry.path && entry.path->startsWith(prefix)) below.push_back(entry);
    }
    if (!below.isEmpty() || listingOnly) co_return below;
    QList<CloudResult> subtree = co_await cloudMgr()->getChildren(path);
    co_return subtree;
}

// With useCache off the file is hashed again, but the result still replaces the cached one for
// later callers.
QCoro::Task<QString> SingleSyncTask::_getMd5(QString path, bool useCache) {
    if (useCache) {
        const QString cached = md5Cache_.value(path);
        if (!cached.isEmpty()) co_return cached;
    }
    const QString md5 = co_await cloudMgr()->getMD5(path);
    md5Cache_.insert(path, md5);
    co_return md5;
}

void SingleSyncTask::updateCloudList(const CloudResult& entry, FileEventType kind) {
    cloudEntry_ = entry;
    // An empty listing is left empty: with a few entries put in, getCloudSubFilesByPath could take
    // them for the complete contents of a folder.
    if (listing_->isEmpty() || !entry.serverId) return;
    const QString id = *entry.serverId;
    if (kind == FileEventType::delete_) {
        listing_->remove(id);
        if (entry.isFile == false && entry.path) {
            const QString prefix = *entry.path + QLatin1Char('\\');
            listing_->removeIf([&prefix](const CloudResult& other) { return other.path && other.path->startsWith(prefix); });
        }
        return;
    }
    if (kind == FileEventType::move && entry.isFile == false && entry.path) {
        // The old path must be read before put() overwrites the entry, since the items below are
        // found by it. For a folder moved from "a\b" to "c\d", "a\b\x.txt" keeps what follows the
        // first 3 characters, "\x.txt", and becomes "c\d\x.txt".
        const std::optional<CloudResult> before = listing_->find(id);
        if (before && before->path && *before->path != *entry.path) {
            const QString oldPrefix = *before->path + QLatin1Char('\\');
            const QString oldPath = *before->path;
            const QString newPath = *entry.path;
            listing_->update([&](CloudResult& other) {
                if (other.path && other.path->startsWith(oldPrefix)) other.path = newPath + other.path->mid(oldPath.size());
            });
        }
    }
    listing_->put(id, entry);
}

FileSyncUpdater SingleSyncTask::recordUpdater() const { return FileSyncUpdater::create(*store(), record_); }

QCoro::Task<> SingleSyncTask::writeRecord(FileSyncUpdater& updater) {
    const SyncCompanion& entity = updater.entity();
    // Null both when the update leaves the path alone and when it sets the path to null.
    const std::optional<QString> path = entity.path.present() ? entity.path.value() : std::nullopt;
    // A record in the deleted state that this task lands at a free path again (a download that
    // brings back a file deleted here while the sync was closed): the store's upsert keeps a
    // deleted row deleted, so the row takes the path first. Else the file the task just placed
    // has no live record, and the next run takes it for a new file and uploads it again.
    const bool deletedRecord = record_ && (!record_->path || record_->path->isEmpty());
    if (deletedRecord && path && !path->isEmpty() && QFileInfo::exists(absolutePath(*path))) {
        // A path that another record already holds is not taken over.
        const std::optional<SyncRecord> holder = co_await store()->get(*path);
        if (!holder) {
            SyncRecord landed = *record_;
            landed.path = *path;
            landed.deletePath.reset();
            co_await store()->update(landed);
        }
    }
    // The row is read back by its path, so record_ matches what the store really holds; the
    // updater's own result serves when there is no path or no row there.
    const std::optional<SyncRecord> written = co_await updater.update();
    std::optional<SyncRecord> stored;
    if (path) stored = co_await store()->get(*path);
    record_ = stored ? stored : written;
}

// Returns the absolute path, or nullopt once the listener has been told of the skip, so the caller
// has only to leave the item out. The checks refuse by throwing; codes other than the two handled
// here go on to the caller. The name itself is checked only when it is new.
std::optional<QString> SingleSyncTask::checkedLocalPlace(const QString& recordPath, bool newName) {
    try {
        insideSyncRoot(recordPath);
        if (newName) hasIllegalCharacters(recordPathRules().basename(recordPath), recordPath);
        return absolutePath(recordPath);
    } catch (const SyncException& refused) {
        if (refused.code() != ErrorCode::PATH_ILLEGAL && refused.code() != ErrorCode::ILLEGAL_CHARACTERS) throw;
        ALog(QStringLiteral("跳过:") + recordPath, ALogMode::warning);
        listenerRef().onSkipped(refused.code(), recordPath);
        return std::nullopt;
    }
}

// When both sides moved the item, the local place wins: this is the same call as for a plain
// cloudMove.
QCoro::Task<> SingleSyncTask::_moveAndMove() {
    if (!record_ || !cloudEntry_) co_return;
    co_await _cloudMove(true, cloudEntry_->path.value_or(QString()), record_->path.value_or(QString()), true);
}

}  // namespace iw::file_sync
