#include "stand_ins/stand_ins.h"

#include "lib_base/dependency_registry.h"

namespace iw::shell {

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
