#pragma once
// Start-up step of the assistant package's services: its named callbacks.

#include "inkwarden_tandro/startup_services.h"

#include <assistant/routes/init_services.h>

namespace iw::shell {

class AssistantCallbacks : public IInstaller {
public:
    void install() override { assistant::routes::initServices(); }
};

}  // namespace iw::shell
