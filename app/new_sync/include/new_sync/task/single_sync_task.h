#pragma once
// SingleSyncTask: brings one file or folder of the sync folder into agreement with its cloud
// counterpart. run() loads the record, the cloud entry and the copy flag (initData of the kind),
// classifies both sides, and execute() runs the steps of the compare matrix's cell. The actions
// change local files only through the local file operations, the cloud only through the task's
// own cloud drive client, and write the record after the file is in place, so an interruption
// leaves a state the next sync settles.
//
// Nested tasks (made by the actions) share this task's client, store, listing, listener and
// callback, and run inline. Every path a cloud entry names is checked (insideSyncRoot,
// hasIllegalCharacters on new names) before a local create, download, move or delete; a refusal
// is reported with onSkipped and ends that action only. UI thread only; hold a shared_ptr to
// the task while it runs.

#include "new_sync/file_compare/compare_matrix.h"
#include "new_sync/file_compare/file_status_parser.h"
#include "new_sync/task/cloud_listing.h"
#include "new_sync/task/sync_runnable.h"

#include <QHash>

#include <coroutine>
#include <vector>

namespace iw::file_sync {

class FileSyncUpdater;

// Thrown only by abortIfCancelled and caught only by run: ends a cancelled task without a failure.
class ReturnFunction {};

class SingleSyncTask : public SyncRunnable, public std::enable_shared_from_this<SingleSyncTask> {
public:
    SingleSyncTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                   std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback);

    QCoro::Task<> run() override;
    // Sets the flag, cancels the client's pending requests, reports auto_canceled; a task that
    // has not started completes its finished signal at once.
    void cancel() override;

    // Completes once: at the end of run, or by a cancel before run started.
    QCoro::Task<> finished();
    bool isFinished() const { return finished_->done; }
    bool isCancelled() const { return cancelled_; }

    const std::optional<CloudResult>& cloudEntry() const { return cloudEntry_; }
    const std::optional<SyncRecord>& record() const { return record_; }
    bool copyFlag() const { return copyFlag_; }
    const SharedCloudListing& listing() const { return listing_; }

protected:
    // Loads the record, the cloud entry and the copy flag.
    virtual QCoro::Task<> initData() = 0;
    // Runs the matrix cell's steps in order; an exception of one ends the task.
    virtual QCoro::Task<> execute(db::FileEventType local, db::FileEventType cloud);
    virtual QCoro::Task<> runStep(PlanStep step);

    // When cancelled: status and report auto_canceled, throw ReturnFunction.
    void abortIfCancelled();
    void _completeFinished();

    // Lookups used by the actions.
    QCoro::Task<std::optional<CloudResult>> getCloudByPath(QString path);
    QCoro::Task<std::optional<CloudResult>> getCloudByServerId(std::optional<QString> serverId, bool listingOnly);
    QCoro::Task<QList<CloudResult>> getCloudSubFilesByPath(QString path, bool listingOnly);
    QCoro::Task<QString> _getMd5(QString path, bool useCache);
    // The task's cloud entry becomes the entry; the listing follows the change of kind.
    void updateCloudList(const CloudResult& entry, db::FileEventType kind);

    // Where a download of the cloud path is written: the cloud path unless a task asks for
    // another letter case of it. A place other than the cloud path renames the cloud entry after.
    virtual QString downloadPlace(const QString& cloudPath) const { return cloudPath; }

    // The actions of the matrix (virtual, so a test can watch a plan run).
    virtual QCoro::Task<> _localCreate();
    virtual QCoro::Task<> createOrDownload(bool checkExisting);
    virtual QCoro::Task<> _cloudCreate(bool checkExisting);
    virtual QCoro::Task<> _localDelete();
    virtual QCoro::Task<> _cloudDelete();
    virtual QCoro::Task<> localMove(bool checkTarget, QString from, QString to, bool lastPathFollows);
    virtual QCoro::Task<> _cloudMove(bool checkTarget, QString from, QString to, bool updateRecord);
    virtual QCoro::Task<> _moveAndMove();
    // After a document moved from -> to: its cloud ".mark" follows when the new companion name
    // is free in the cloud, and the local one follows through the local file operations unless
    // a file holds that name locally.
    virtual QCoro::Task<> _moveMarkByPdf(QString from, QString to);
    virtual QCoro::Task<> _modifyAndModify();
    virtual QCoro::Task<> _cloudCopy();
    // A FromCloudTask of the id with this task's shared objects, run and awaited.
    virtual QCoro::Task<> runNestedCloudTask(QString serverId);
    // onSynced of the record's path, else the cloud path.
    virtual void reportSynced();

    // Writes the prepared record and makes the written row the task's record.
    QCoro::Task<> writeRecord(FileSyncUpdater& updater);
    // writeRecord for the steps that bring an item across or move it, then keepRecordTrue.
    QCoro::Task<> writeSyncedRecord(FileSyncUpdater& updater);
    // The task's record stays tied to its server id only while the item of its kind is on disk
    // at its path (a file that reads unchanged holding the record's MD5) and the task's view of
    // the cloud (its entry, else the listing) holds an entry of that id and kind; otherwise the
    // record loses its server id and last MD5, so the next run sees a new item, not a deletion.
    QCoro::Task<> keepRecordTrue();
    // Why the record does not hold as written (empty when it does, or is tied to nothing).
    QCoro::Task<QString> untruthOf(const SyncRecord& record);
    // An updater over the task's record.
    FileSyncUpdater recordUpdater() const;
    // The disk path of a record path after the checks of cloud-given paths; none after an
    // onSkipped report (PATH_ILLEGAL or ILLEGAL_CHARACTERS). newName: check the last name too.
    std::optional<QString> checkedLocalPlace(const QString& recordPath, bool newName);
    // Before a cloud move onto a name another entry holds: runs that entry's pending move
    // (carried out in the cloud) or deletion first; true when a move of it ran.
    QCoro::Task<bool> clearCloudTarget(CloudResult other);
    // Before a cloud move to path: its place in the cloud. Below a folder the cloud moved away
    // (its record's entry at another path), the same place below the folder's new one, so the
    // item follows the folder rather than a new one of the old name. Else path, and a folder the
    // cloud does not hold yet (made locally, created in the cloud only by a later phase) is made
    // with the missing ones on the way, top down.
    QCoro::Task<QString> makeCloudParents(QString path);
    // Where an item the cloud moved to cloudPath goes locally: below a folder missing here whose
    // cloud entry's record holds a local folder elsewhere (its own move here still to come), the
    // same place below that folder; else cloudPath.
    QCoro::Task<QString> localPlaceOf(QString cloudPath);
    IFileSyncListener& listenerRef() const;

    std::optional<CloudResult> cloudEntry_;
    std::optional<SyncRecord> record_;
    // The record's local item as the classification read it: what a download onto the record's
    // place may replace (placeUnchanged); a file changed since is kept.
    LocalItemState seenLocal_;
    SharedCloudListing listing_;
    QHash<QString, QString> md5Cache_;
    bool cancelled_ = false;
    bool copyFlag_ = false;
    bool running_ = false;
    // initData left the item alone after an onSkipped report: run classifies and does nothing.
    bool skipped_ = false;

private:
    // The transfers of a file's content (download into the target, upload of the record's file).
    QCoro::Task<CloudResult> downloadEntry(CloudResult entry, QString target, FileOperation operation);
    // The upload is finished only while the target holds no file, or the one of the guard's hash.
    QCoro::Task<CloudResult> uploadRecordFile(QString file, QString target, FileOperation operation, UploadGuard guard);

    // The finished signal: completed once, its waiters resumed from the event loop.
    struct Completion {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiting;
    };
    std::shared_ptr<Completion> finished_ = std::make_shared<Completion>();
};

}  // namespace iw::file_sync
