#pragma once
// Gives the application metadata the build number that file-sync requests send as their
// client version, and the application object the version the pages show.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class AppMetaService final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

}  // namespace iw::shell
