#pragma once
// The display monitors as Windows lists them (EnumDisplayMonitors over the whole desktop, each
// monitor's rectangle and work area from GetMonitorInfoW, the primary one marked).

#include "host_core/window_placement.h"

namespace iw::host {

class DisplayMonitors final : public MonitorProvider {
public:
    std::vector<Monitor> monitors() const override;
};

}  // namespace iw::host
