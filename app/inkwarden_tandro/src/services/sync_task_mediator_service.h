#pragma once
// Start-up's step that starts the sync task queue: the consumer of the mediator of sync tasks
// begins listening, once per process.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class SyncTaskMediatorService final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

}  // namespace iw::shell
