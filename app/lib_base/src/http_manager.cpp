#include "lib_base/http_manager.h"

#include "lib_base/base_http_manager.h"

#include <QCoreApplication>

namespace iw {
namespace {

std::function<QString()>& initialBaseUrlSource() {
    static std::function<QString()> source;
    return source;
}

HttpManager*& instanceSlot() {
    static HttpManager* instance = nullptr;
    return instance;
}

}  // namespace

void HttpManager::setInitialBaseUrlSource(std::function<QString()> source) { initialBaseUrlSource() = std::move(source); }

HttpManager& HttpManager::_getInstance() {
    HttpManager*& instance = instanceSlot();
    if (!instance) {
        instance = new HttpManager();
        // The network manager must go before the application object does.
        qAddPostRoutine([] { delete std::exchange(instanceSlot(), nullptr); });
    }
    return *instance;
}

HttpManager::HttpManager()
    : client_(base_http_manager::getOptions(initialBaseUrlSource() ? initialBaseUrlSource()() : QString())) {
    _init();
}

void HttpManager::_init() {
    client_.setProxyResolver([](const QUrl& address) {
        return base_http_manager::_getProxyForUrl(address, base_http_manager::processProxySources());
    });
}

}  // namespace iw
