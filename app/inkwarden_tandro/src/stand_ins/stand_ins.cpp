#include "stand_ins/stand_ins.h"

#include "lib_base/app_paths.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/iw_error.h"
#include "lib_base/log_folder_upkeep.h"

namespace iw::shell {

QCoro::Task<> SettingsStoreStandIn::start() {
    try {
        cleanOldLogs(logDir());
    } catch (...) {
        ALog(QStringLiteral("SettingsService init() e ") + errorText(std::current_exception()), ALogMode::error);
    }
    co_return;
}

QCoro::Task<> AppDatabaseFactoryStandIn::start() {
    DependencyRegistry::instance().put(std::make_shared<AppDatabaseStandIn>(QStringLiteral("default")),
                                       {{}, Permanence::permanent});
    co_return;
}

QCoro::Task<> SyncDirectoryServiceStandIn::start() {
    DependencyRegistry::instance().find<AppDatabaseStandIn>();
    co_return;
}

QCoro::Task<> SyncTaskMediatorStandIn::start() {
    ALog(QStringLiteral("MessageMediator: Starting consumption"));
    co_return;
}

}  // namespace iw::shell
