#include "new_sync/sync_manager_collaborators.h"

#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/monitor/file_change_manager.h"
#include "new_sync/sync_notices.h"
#include "new_sync/task/cloud_copy_tasks.h"
#include "new_sync/task/full_sync_task.h"

#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/ui/toast_util.h"

namespace iw::file_sync {
namespace {

class ToastNotices final : public SyncManagerNotices {
public:
    void showError(const QString& message) override { ui::toast_util::showError(message); }
    void showErrorWithFeedback(const QString& message) override { file_sync::showErrorWithFeedback(message); }
    void showErrorWithUpdate(const QString& message) override { file_sync::showErrorWithUpdate(message); }
    void showErrorWithCloudManagement(const QString& message, const QString& address) override {
        file_sync::showErrorWithCloudManagement(message, address);
    }
    void showToastWithLearnMore(const QString& message, std::function<void()> action) override {
        file_sync::showToastWithLearnMore(message, std::move(action));
    }
};

class RegisteredFolderCheck final : public SyncFolderCheck {
public:
    QCoro::Task<std::optional<bool>> ensureReadyForFullSync() override {
        auto& registry = DependencyRegistry::instance();
        if (!registry.isRegistered<SyncDirectoryService>()) co_return std::nullopt;
        const std::shared_ptr<SyncDirectoryService> service = registry.find<SyncDirectoryService>();
        QCoro::Task<bool> checked = service->ensureReadyForFullSync();
        const bool ready = co_await std::move(checked);
        co_return ready;
    }
};

QCoro::Task<QString> backupRegisteredDatabase(QString suffix) {
    const std::shared_ptr<db::AppDatabase> database = DependencyRegistry::instance().find<db::AppDatabase>();
    QCoro::Task<QString> written = database->backupTable(std::move(suffix));
    QString path = co_await std::move(written);
    co_return path;
}

}  // namespace

std::shared_ptr<SyncManagerNotices> SyncManagerNotices::standard() { return std::make_shared<ToastNotices>(); }

std::shared_ptr<SyncFolderCheck> SyncFolderCheck::standard() { return std::make_shared<RegisteredFolderCheck>(); }

std::shared_ptr<SyncRunnable> SyncTaskFactory::fullSync(const TaskContext& context) {
    return std::make_shared<FullSyncTask>(context.cloudMgr, context.store, context.listener, context.callback);
}

std::shared_ptr<SyncRunnable> SyncTaskFactory::fromLocal(const SyncRecord& record, const TaskContext& context) {
    return FileSyncDataExt::createTask(record, context);
}

std::shared_ptr<SyncRunnable> SyncTaskFactory::fromCloud(const QString& serverId, const TaskContext& context) {
    return std::make_shared<FromCloudTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback, serverId);
}

std::shared_ptr<SyncRunnable> SyncTaskFactory::fromCloudCopy(const QString& serverId, const QString& newId, const QString& newPath,
                                                             const TaskContext& context) {
    return std::make_shared<FromCloudCopyTask>(context.cloudMgr, context.store, context.listener, context.callback, serverId, newId,
                                               newPath);
}

std::shared_ptr<SingleSyncTask> SyncTaskFactory::firstSync(const QString& path, const TaskContext& context) {
    return std::make_shared<FirstSyncTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback, path);
}

SyncManagerCollaborators SyncManagerCollaborators::standard() {
    return SyncManagerCollaborators{
        .tasks = std::make_shared<SyncTaskFactory>(),
        .folderCheck = SyncFolderCheck::standard(),
        .notices = SyncManagerNotices::standard(),
        .backupTable = backupRegisteredDatabase,
        .watcher = &DirectoryWatchService::instance(),
        .pushClient = &sync_base::pushSocketClient(),
        .localChanges = &FileChangeManager::instance().events(),
    };
}

}  // namespace iw::file_sync
