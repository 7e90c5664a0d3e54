/*
 * Makes the sync-folder service, awaits its init and only then registers it, so no one finds it
 * half set up. The permanent entry survives the registry's clean-up of page-bound entries.
 */
#include "services/sync_directory_startup.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/sync_directory/app_database_sync_history.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/sync_directory/sync_directory_widget_prompts.h"

namespace iw::shell {

QCoro::Task<> SyncDirectoryStartupService::start() {
    auto service = std::make_shared<SyncDirectoryService>(std::make_shared<SyncDirectoryWidgetPrompts>(),
                                                          std::make_shared<AppDatabaseSyncHistory>());
    co_await service->init();
    DependencyRegistry::instance().put(service, {{}, Permanence::permanent});
}

}  // namespace iw::shell
