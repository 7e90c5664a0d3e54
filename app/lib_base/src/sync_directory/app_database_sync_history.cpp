/*
 * Asks whether file_sync_info holds any rows, and empties it on request, through the AppDatabase
 * found in the DependencyRegistry on each call.
 */
#include "lib_base/sync_directory/app_database_sync_history.h"

#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"

namespace iw {

QCoro::Task<bool> AppDatabaseSyncHistory::hasHistory() {
    const std::shared_ptr<db::AppDatabase> database = DependencyRegistry::instance().find<db::AppDatabase>();
    const QString count = QStringLiteral("SELECT COUNT(*) AS c FROM file_sync_info");
    const db::SqlResult result = co_await database->executor().select(count);
    const db::SqlValue& c = result.value(0, QStringLiteral("c"));
    // The type is checked before std::get, which would throw on another alternative. A count of 0
    // gives false.
    co_return std::holds_alternative<std::int64_t>(c) && std::get<std::int64_t>(c) > 0;
}

QCoro::Task<> AppDatabaseSyncHistory::clear() {
    const std::shared_ptr<db::AppDatabase> database = DependencyRegistry::instance().find<db::AppDatabase>();
    // Removes the rows but keeps the table, so hasHistory can still query it.
    const QString deleteAll = QStringLiteral("DELETE FROM file_sync_info");
    co_await database->executor().execute(deleteAll);
}

}  // namespace iw
