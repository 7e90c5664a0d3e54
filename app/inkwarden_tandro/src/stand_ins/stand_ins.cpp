#include "stand_ins/stand_ins.h"

#include "lib_base/alog.h"

namespace iw::shell {

QCoro::Task<> SyncTaskMediatorStandIn::start() {
    ALog(QStringLiteral("MessageMediator: Starting consumption"));
    co_return;
}

}  // namespace iw::shell
