#pragma once
// The tray's keyboard entry over the tablet link: the paired-device store, the keyboard-link
// controller's target tablet, the transfer-port check and a discovery run. UI thread.

#include "ui/home/home_neighbours.h"

namespace iw::shell {

class StoredTabletLink final : public TabletLink {
public:
    QCoro::Task<std::vector<PairedTablet>> getDevices() override;
    void setTargetAddress(const QString& address) override;
    QCoro::Task<bool> checkPort(QString address) override;
    void searchDevice() override;
};

}  // namespace iw::shell
