#pragma once
// Stand-ins for services whose real implementation is not built yet. Each has the real
// service's interface and does the least the start-up needs of it.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

// A service with nothing to open yet.
class NothingToStartStandIn final : public IStartupService {
public:
    QCoro::Task<> start() override { co_return; }
};

class NothingToInstallStandIn final : public IInstaller {
public:
    void install() override {}
};

}  // namespace iw::shell
