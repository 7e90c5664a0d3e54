#include "sync/push_socket_service.h"

#include "lib_base/guarded_context.h"
#include "window_manager/window_manager.h"

namespace iw::shell {

PushSocketService::PushSocketService() : service_(sync_base::SocketServiceSources::standard()) {}

void PushSocketService::onInit() {
    service_.listenTo(wm::WindowManager::instance());
    service_.onInit();
}

void PushSocketService::onClose() { service_.onClose(); }

void PushSocketService::switchAutoSync() { startDetached(service_._switchAutoSync()); }

void PushSocketService::stopClient() { sync_base::pushSocketClient().stop(); }

}  // namespace iw::shell
