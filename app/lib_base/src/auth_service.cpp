#include "lib_base/auth_service.h"

#include "lib_base/app_config.h"
#include "lib_base/store_values.h"

namespace iw {

AuthService::AuthService(QString folder) : folder_(std::move(folder)) {}

QCoro::Task<> AuthService::init() {
    userBox_ = co_await KeyValueStore::open(usersStoreName, folder_, AppConfig::text(config_keys::storePassword));
}

std::optional<QString> AuthService::token() const { return store_values::text(userBox_->read(auth_keys::token)); }

StoreSave AuthService::setToken(const std::optional<QString>& token) {
    return userBox_->write(auth_keys::token, store_values::fromText(token));
}

bool AuthService::isLogin() const {
    const std::optional<QString> stored = token();
    return stored && !stored->isEmpty();
}

BindStatus AuthService::bindValue() const {
    return parseBindStatus(store_values::text(userBox_->read(auth_keys::bindValue)));
}

StoreSave AuthService::setBindValue(BindStatus status) {
    return userBox_->write(auth_keys::bindValue, bindStatusCode(status).toStdString());
}

std::optional<QString> AuthService::lastLoginUrl() const {
    return store_values::text(userBox_->read(auth_keys::lastLoginUrl));
}

StoreSave AuthService::setLastLoginUrl(const std::optional<QString>& url) {
    return userBox_->write(auth_keys::lastLoginUrl, store_values::fromText(url));
}

std::optional<QStringList> AuthService::userSearch() const {
    return store_values::texts(userBox_->read(auth_keys::searchHistory));
}

StoreSave AuthService::setUserSearch(const std::optional<QStringList>& history) {
    return userBox_->write(auth_keys::searchHistory, store_values::fromTexts(history));
}

std::optional<bool> AuthService::mergeTodo() const { return store_values::truth(userBox_->read(auth_keys::mergeTodo)); }

StoreSave AuthService::setMergeTodo() { return userBox_->write(auth_keys::mergeTodo, true); }

KeyValueStore::RemoveListener AuthService::listenKey(const QString& key, KeyValueStore::Listener listener) {
    return userBox_->listenKey(key, std::move(listener));
}

StoreSave AuthService::logout() {
    userBox_->remove(auth_keys::token);
    userBox_->remove(auth_keys::user);
    return userBox_->erase();
}

}  // namespace iw
