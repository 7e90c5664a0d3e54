#include "services/cloud_clients_setup.h"

#include "assistant/model/net/interceptor.h"
#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "lib_base/socket_manager_client.h"

namespace iw::shell {
namespace {

// The public API servers in the order the push client compares them, each with its push host.
constexpr const char* kPushHostOrder[] = {"prodCnUrl", "testComUrl", "testCnUrl", "prodComUrl"};

std::vector<PushHost> configuredPushHosts() {
    std::vector<PushHost> hosts;
    for (const char* index : kPushHostOrder) {
        const std::string suffix(index);
        hosts.push_back({AppConfig::text(("api." + suffix).c_str()), AppConfig::text(("push." + suffix).c_str())});
    }
    return hosts;
}

PushSocketSources pushSocketSources() {
    auto registry = [] { return &DependencyRegistry::instance(); };
    return PushSocketSources{
        .token = [registry] { return registry()->find<AuthService>()->token().value_or(QString()); },
        .clientId = [registry] { return registry()->find<LinkDeviceStorage>()->_getClientId(); },
        .baseUrl = [] { return F::baseUrl(); },
        .isPrivate = [] { return F::isPrivate(); },
        .privateCloudUrl = [registry] { return registry()->find<SettingsService>()->privateCloudUrl(); },
        .pushHosts = &configuredPushHosts,
        .signingKey = [] { return AppConfig::text("push.signingKey").toUtf8(); },
    };
}

}  // namespace

void CloudClientsSetup::extend(LogLineSink logger) {
    HttpManager::setInitialBaseUrlSource([] { return F::baseUrl(); });
    // The cloud account client's interceptor (common headers, token, sign-out) comes first, so
    // the logger sees every request as it is finally sent.
    http::HttpClient& client = HttpManager::_getInstance().client();
    client.addInterceptor(assistant::getInterceptor());
    client.addInterceptor(httpExchangeLogger(std::move(logger)));
    SocketManagerClient::setProcessSources(pushSocketSources());
}

}  // namespace iw::shell
