#pragma once
// What the sync manager works with besides the queue: the overlay bridge's hooks, the notices it
// shows, the sync-folder check before a full sync, the tasks it makes, the backup of the sync
// table, the folder watcher, the push socket client and the change intake's records. Each is a
// seam so tests hand in recording fakes; standard() gives the program's. UI thread only.

#include "new_sync/db/db_data_extension.h"
#include "new_sync/task/from_tasks.h"

#include "lib_base/broadcast.h"
#include "sync_base/core/push_socket_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::file_sync {

class DirectoryWatchService;

// The app frame's overlay bridge as the sync engine calls it.
class SyncOverlayHooks {
public:
    virtual ~SyncOverlayHooks() = default;
    virtual void onSyncSessionStart() = 0;
    virtual void onSyncSessionEnd(bool success) = 0;
    virtual void onSyncSessionCanceled() = 0;
    virtual void onSkipped(const QString& path) = 0;
    virtual void onSynced(const QString& path) = 0;
    virtual void onOperation(const FileOperation& operation) = 0;
    virtual void onOperationComplete(const FileOperation& operation) = 0;
};

// The toasts of a failed or partly skipped sync.
class SyncManagerNotices {
public:
    virtual ~SyncManagerNotices() = default;
    virtual void showError(const QString& message) = 0;
    virtual void showErrorWithFeedback(const QString& message) = 0;
    virtual void showErrorWithUpdate(const QString& message) = 0;
    virtual void showErrorWithCloudManagement(const QString& message, const QString& address) = 0;
    // The summary whose link runs the action (the list of skipped files).
    virtual void showToastWithLearnMore(const QString& message, std::function<void()> action) = 0;

    static std::shared_ptr<SyncManagerNotices> standard();
};

// The sync-folder check before a full sync: none when no sync-folder service is registered,
// else whether the folder is ready (after asking the user where needed). Errors throw.
class SyncFolderCheck {
public:
    virtual ~SyncFolderCheck() = default;
    virtual QCoro::Task<std::optional<bool>> ensureReadyForFullSync() = 0;

    static std::shared_ptr<SyncFolderCheck> standard();
};

// The tasks the manager queues, each made with the shared objects of the context. The
// defaults make the engine's own tasks.
class SyncTaskFactory {
public:
    virtual ~SyncTaskFactory() = default;
    virtual std::shared_ptr<SyncRunnable> fullSync(const TaskContext& context);
    virtual std::shared_ptr<SyncRunnable> fromLocal(const SyncRecord& record, const TaskContext& context);
    virtual std::shared_ptr<SyncRunnable> fromCloud(const QString& serverId, const TaskContext& context);
    virtual std::shared_ptr<SyncRunnable> fromCloudCopy(const QString& serverId, const QString& newId, const QString& newPath,
                                                        const TaskContext& context);
    virtual std::shared_ptr<SingleSyncTask> firstSync(const QString& path, const TaskContext& context);
};

// Writes the JSON backup of the sync table under the suffix and answers its file's path.
using TableBackup = std::function<QCoro::Task<QString>(QString suffix)>;

struct SyncManagerCollaborators {
    std::shared_ptr<SyncTaskFactory> tasks;
    std::shared_ptr<SyncFolderCheck> folderCheck;
    std::shared_ptr<SyncManagerNotices> notices;
    TableBackup backupTable;
    DirectoryWatchService* watcher = nullptr;
    sync_base::PushSocketClient* pushClient = nullptr;
    Broadcast<SyncRecord>* localChanges = nullptr;

    // The engine's tasks, the registered sync-folder service, the sync toasts, the registered
    // app database's backup, the process's watcher, push client and change intake.
    static SyncManagerCollaborators standard();
};

}  // namespace iw::file_sync
