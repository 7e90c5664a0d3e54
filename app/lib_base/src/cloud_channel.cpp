#include "lib_base/cloud_channel.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/push_service.h"

namespace iw {

QString cloudChannel(const QString& randomCode) {
    auto& registry = DependencyRegistry::instance();
    const QString token = registry.find<AuthService>()->token().value_or(QString());
    const QString clientId = registry.find<LinkDeviceStorage>()->_getClientId();
    return push_service::channel(token, clientId, randomCode);
}

}  // namespace iw
