#pragma once
// The start-up's sync-folder service: made with the widget prompts and the registered app
// database's sync history, initialised, and registered permanent. Its init asks the user
// nothing; the first-run dialog waits for the first readiness check.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class SyncDirectoryStartupService final : public IStartupService {
public:
    QCoro::Task<> start() override;
};

}  // namespace iw::shell
