#pragma once
// SyncManager: the single entry point of the file sync. It starts and cancels the engine at
// sign-in and sign-out, starts full syncs (after the sync-folder check, between a start and an
// end backup of the sync table), turns local changes and pushed cloud changes into single-file
// tasks, starts the first download of a cloud file, and listens to every task it queues. From
// their reports it keeps the engine's state, the progress text of the sync-status display, the
// overlay bridge's icons, the operation stream of the file browser and the files skipped in the
// present run of work, and it turns a task's error into one notice.
//
// After a failure (or a cancelled full sync) the next change starts a full sync instead of its
// own task. A full sync's future completes when it has ended: with its error when it failed (or
// when its end backup failed), without one when it was cancelled or ignored because one runs.
// The watcher's rescan requests (lost events, too few watches, a lost root) start a full sync.
//
// Made with create(); instance() holds the process's one, tests build their own. UI thread only.

#include "new_sync/msg/auto_sync_manager.h"
#include "new_sync/sync_manager_collaborators.h"
#include "new_sync/task/i_file_sync_listener.h"

#include "lib_base/broadcast.h"

#include <QMap>
#include <QObject>
#include <QSet>

#include <memory>

namespace iw::file_sync {

class SyncCompletion;

enum class STATE { SUCCESS, IN_PROGRESS, FAILURE };

// The text of the sync-status display while an operation runs: "<percent>% <text><path>".
struct OperationProgressInput {
    std::int64_t queueTotal = 0;
    std::int64_t queueCompleted = 0;
    bool fullSyncRunning = false;
    bool scanFinished = true;
    std::int64_t fullSyncTaskCount = 0;
    std::int64_t fullSyncTaskCompleted = 0;
    qint64 progress = -1;
    qint64 max = -1;
};
// None when nothing is shown (no queued work, or a full sync before its fifth scan step).
std::optional<QString> operationProgressText(const OperationProgressInput& input, const QString& text, const QString& path);
// The translated status text of an operation kind ("" for a kind without one).
QString operationStatusText(OperationType type);

class SyncManager final : public IFileSyncListener, public std::enable_shared_from_this<SyncManager> {
public:
    static std::shared_ptr<SyncManager> create(SyncManagerCollaborators collaborators = SyncManagerCollaborators::standard());
    // The process's manager, made on first use.
    static const std::shared_ptr<SyncManager>& instance();
    ~SyncManager() override;
    SyncManager(const SyncManager&) = delete;
    SyncManager& operator=(const SyncManager&) = delete;

    void init();
    void cancel();
    // Set by the shell once its bridge is initialised; every overlay call is skipped while null.
    void setOverlayBridge(SyncOverlayHooks* bridge) { overlayBridge_ = bridge; }

    QCoro::Task<> startFullSync();
    void onFromLocal(const SyncRecord& record);
    void onFromCloud(const QString& serverId);
    void onFromCloudCopy(const QString& serverId, const QString& newId, const QString& newPath);
    QCoro::Task<> startFirstSync(QString path, std::shared_ptr<IFileSyncListener> listener);
    void cancelFirstSync();

    // Shows the notice of the error and answers its state; nothing is shown after cancel.
    ErrorState parseError(const std::exception_ptr& error);

    // Every operation report, delivered on the event loop.
    [[nodiscard]] BroadcastSubscription onOperationStream(std::function<void(const FileOperationProgress&)> listener) {
        return operations_.listen(std::move(listener));
    }

    // What the shell's "isFileSyncRunning" answers.
    bool isFileSyncRunning() const { return isFullSyncRunning_ || isSingleSyncRunning_; }
    std::optional<STATE> state() const { return state_; }
    AutoSyncManager& autoSyncManager() { return *autoSyncManager_; }
    const QMap<ErrorCode, QSet<QString>>& skipFiles() const { return skipFiles_; }

    // IFileSyncListener
    void onScanFiles(int step) override;
    void onAddTasks(int count) override;
    void onTaskCompleted() override;
    void onSynced(const QString& path) override;
    void onSkipped(ErrorCode code, const std::optional<QString>& path) override;
    void onOperation(const FileOperation& operation, qint64 progress, qint64 max) override;
    void onOperationComplete(const FileOperation& operation) override;

private:
    class Relay;
    enum class SingleKind { local, cloud, cloudCopy };

    explicit SyncManager(SyncManagerCollaborators collaborators);

    TaskContext newContext(SyncCompletionCallback callback) const;
    static QCoro::Task<> handleFullSyncStatus(std::shared_ptr<SyncManager> self, SyncRunnableStatus status, std::exception_ptr error,
                                              QString sessionId, std::shared_ptr<SyncCompletion> completion);
    void handleSingleStatus(SingleKind kind, SyncRunnableStatus status, const std::exception_ptr& error);
    bool ignoredAfterFailure(const QString& logLine);
    void queueSingle(SingleKind kind, const std::function<std::shared_ptr<SyncRunnable>(const TaskContext&)>& make);
    void _parseState(SyncRunnableStatus status);
    void reportErrorToOverlay(const std::exception_ptr& error);
    void showFailure(const ErrorState& state);
    void showSyncing(const QString& message);
    void finishAllWork();
    void successEnd();
    QString noticeTitle() const;

    SyncManagerCollaborators collaborators_;
    std::shared_ptr<Relay> relay_;
    std::unique_ptr<AutoSyncManager> autoSyncManager_;
    SyncOverlayHooks* overlayBridge_ = nullptr;
    Broadcast<FileOperationProgress> operations_;
    QObject watcherContext_;  // ends the connection to the watcher's rescan requests with this manager

    bool isFullSyncRunning_ = false;
    bool isSingleSyncRunning_ = false;
    std::int64_t fullSyncTaskCount_ = 0;
    std::int64_t fullSyncTaskCompleted_ = 0;
    std::int64_t fullSyncTaskProgress_ = 0;
    std::optional<STATE> state_;
    bool cancelled_ = false;
    QMap<ErrorCode, QSet<QString>> skipFiles_;
    std::shared_ptr<SingleSyncTask> firstSyncTask_;
    QString firstSyncPath_;
    // The full sync queued last, so a cancel can end it when the queue never took it.
    std::weak_ptr<SyncRunnable> fullSyncTask_;
    bool scanFinished_ = true;
    std::optional<FileOperation> lastOperation_;
};

}  // namespace iw::file_sync
