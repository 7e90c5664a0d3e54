#pragma once
// The shell's push socket service: the syncs' SocketManagerService over the process's push
// socket client, the settings and sign-in stores, and the main window's minimise, restore,
// hide and show.

#include "ui/home/home_neighbours.h"

#include "sync_base/core/socket_manager_service.h"

namespace iw::shell {

class PushSocketService final : public SocketManagerService {
public:
    PushSocketService();

    void onInit() override;
    void onClose() override;
    void start() override { service_.start(); }
    void stop() override { service_.stop(); }
    void switchAutoSync() override;
    void onUserFileActivity() override { service_.onUserFileActivity(); }
    void stopClient() override;

private:
    sync_base::SocketManagerService service_;
};

}  // namespace iw::shell
