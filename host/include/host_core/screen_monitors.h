#pragma once
// The monitors as Qt's screens give them: each screen's geometry and available geometry, the
// primary screen marked. UI thread only.

#include "host_core/window_placement.h"

namespace iw::host {

class ScreenMonitors final : public MonitorProvider {
public:
    std::vector<Monitor> monitors() const override;
};

}  // namespace iw::host
