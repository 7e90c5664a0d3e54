#pragma once
// AuthService: the sign-in store "users". Signed in means a non-empty "token" is stored.
// Created once at start-up, registered in the dependency registry. UI thread only.

#include "lib_base/bind_status.h"
#include "lib_base/key_value_store.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw {

// The keys of "users"; each comment says what an absent value means.
namespace auth_keys {
inline const QString token = QStringLiteral("token");                  // signed out
inline const QString user = QStringLiteral("user");                    // no user (a map with "userId")
inline const QString bindValue = QStringLiteral("bindValue");          // bound
inline const QString lastLoginUrl = QStringLiteral("lastLoginUrl");    // the public server
inline const QString searchHistory = QStringLiteral("searchHistory");  // no history
inline const QString mergeTodo = QStringLiteral("mergeTodo");          // merge not offered yet
}  // namespace auth_keys

inline const QString usersStoreName = QStringLiteral("users");

class AuthService {
public:
    // The store lives in the folder (the application-support folder in the program).
    explicit AuthService(QString folder);

    // Opens "users" with the configured store password. Throws StoreError.
    QCoro::Task<> init();

    std::optional<QString> token() const;
    StoreSave setToken(const std::optional<QString>& token);
    bool isLogin() const;

    BindStatus bindValue() const;
    StoreSave setBindValue(BindStatus status);

    std::optional<QString> lastLoginUrl() const;
    StoreSave setLastLoginUrl(const std::optional<QString>& url);

    std::optional<QStringList> userSearch() const;
    StoreSave setUserSearch(const std::optional<QStringList>& history);

    std::optional<bool> mergeTodo() const;
    StoreSave setMergeTodo();  // always true

    KeyValueStore::RemoveListener listenKey(const QString& key, KeyValueStore::Listener listener);

    // Tells the "token" and then the "user" listeners of their removal, then erases the whole
    // store without telling anyone.
    StoreSave logout();

    // The store itself, for the Parts that read and listen to it directly. Valid after init.
    KeyValueStore& userBox() const { return *userBox_; }

private:
    QString folder_;
    std::shared_ptr<KeyValueStore> userBox_;
};

}  // namespace iw
