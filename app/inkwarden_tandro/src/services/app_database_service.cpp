/*
 * Builds the database object for the user id read at this moment and puts it in the registry as
 * permanent, so the user has to be settled before this step runs.
 */
#include "services/app_database_service.h"

#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/local_paths.h"

namespace iw::shell {

db::DatabaseSettings appDatabaseSettings() {
    return db::configuredDatabaseSettings();
}

QCoro::Task<> AppDatabaseService::start() {
    std::shared_ptr<db::AppDatabase> database =
        std::make_shared<db::AppDatabase>(util::getUserId(), appDatabaseSettings());
    DependencyRegistry::instance().put(database, {{}, Permanence::permanent});
    co_return;
}

}  // namespace iw::shell
