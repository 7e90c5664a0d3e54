#pragma once
// Start-up step of the knowledge handwriting cache: makes the process's cache manager, which
// opens its store "cache" and loads its cache information without holding up the start-up.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class KnowledgeCacheStartup final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

}  // namespace iw::shell
