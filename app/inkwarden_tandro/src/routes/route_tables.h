#pragma once
// Start-up's route tables: appends the file browser's "/feedback" to the assistant's table.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class RouteTables final : public IRouteTables {
public:
    void appendFeedbackRoute() override;
};

}  // namespace iw::shell
