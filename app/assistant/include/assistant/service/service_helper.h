#pragma once
// The signed-in user as the assistant pages read and write it, over the sign-in store of the
// AuthService in the dependency registry (which must be registered). UI thread only.

#include "assistant/model/bean/account_beans.h"
#include "lib_base/key_value_store.h"

#include <QString>

#include <functional>
#include <optional>

namespace iw::assistant::service_helper {

// The stored profile (the encoded UserInfoEntity under "user"), or none.
std::optional<UserInfoEntity> userInfo();
// Stores the profile under "user", or null for none; the save completes later.
StoreSave setUserInfo(const std::optional<UserInfoEntity>& user);
// Calls back on every change of "user" with the new profile, none when it became null (also on
// sign-out). Returns the function that removes the listener.
KeyValueStore::RemoveListener listenUser(std::function<void(const std::optional<UserInfoEntity>& user)> listener);
void setToken(const QString& token);
// The stored user's id, none when there is no user.
std::optional<qint64> userId();
bool isLogin();

// Signs out (the whole sign-in store is erased) and returns the main window home through the
// named callback "backToHome".
void logoutAndGoHome();

}  // namespace iw::assistant::service_helper
