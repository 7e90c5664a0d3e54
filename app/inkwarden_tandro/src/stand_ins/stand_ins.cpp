#include "stand_ins/stand_ins.h"

#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"

namespace iw::shell {

QCoro::Task<> SyncDirectoryServiceStandIn::start() {
    const std::shared_ptr<db::AppDatabase> database = DependencyRegistry::instance().find<db::AppDatabase>();
    QCoro::Task<db::SqlResult> history =
        database->executor().select(QStringLiteral("SELECT COUNT(*) AS c FROM file_sync_info"));
    co_await std::move(history);
}

QCoro::Task<> SyncTaskMediatorStandIn::start() {
    ALog(QStringLiteral("MessageMediator: Starting consumption"));
    co_return;
}

}  // namespace iw::shell
