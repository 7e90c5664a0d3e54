/*
 * Gives the assistant free functions for the session, each looking up the registered AuthService
 * when it needs it and keeping no state here. The user is stored as JSON under one key and
 * converted on the way in and out.
 */
#include "assistant/service/service_helper.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/local_paths.h"

namespace iw::assistant::service_helper {
namespace {

std::shared_ptr<AuthService> auth() { return DependencyRegistry::instance().find<AuthService>(); }

std::optional<UserInfoEntity> decoded(const StoreJson& stored) {
    // Anything but a JSON object, such as the null that setUserInfo writes for no user, reads back
    // as nullopt; listeners get the same conversion.
    if (!stored.is_object()) return std::nullopt;
    return UserInfoEntity::fromJson(stored);
}

}  // namespace

std::optional<UserInfoEntity> userInfo() { return decoded(auth()->userBox().read(auth_keys::user)); }

StoreSave setUserInfo(const std::optional<UserInfoEntity>& user) {
    return auth()->userBox().write(auth_keys::user, user ? StoreJson(user->toJson()) : StoreJson());
}

KeyValueStore::RemoveListener listenUser(std::function<void(const std::optional<UserInfoEntity>& user)> listener) {
    return auth()->listenKey(auth_keys::user, [listener = std::move(listener)](const StoreJson& value) { listener(decoded(value)); });
}

void setToken(const QString& token) { auth()->setToken(token); }

std::optional<qint64> userId() { return util::_getUserId(); }

bool isLogin() { return auth()->isLogin(); }

// The session ends before the home callback runs, so that callback already sees the logged-out
// service.
void logoutAndGoHome() {
    auth()->logout();
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
}

}  // namespace iw::assistant::service_helper
