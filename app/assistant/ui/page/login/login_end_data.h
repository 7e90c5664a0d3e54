#pragma once
// The outcome of the sign-in sequence: its status, the user record and the access token (not
// yet stored). With unSelectServer the sign-in page opens "/selectServer" with this record as
// the route's argument; the server selection stores user and token once a server is chosen.
// Beside it the two ways of signing in, with their wire numbers.

#include "assistant/model/bean/account_beans.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace iw::assistant {

enum class LoginStatus { success, failed, unbind, unSelectServer };

// The value of "loginMethod" in the password sign-in body.
enum class LoginMethod { phone = 1, email = 2 };

// "LoginStatus.success", "LoginMethod.email" and so on.
QString loginStatusText(LoginStatus status);
QString loginMethodText(LoginMethod method);

struct LoginEndData {
    static constexpr const char* typeName = "LoginEndData";
    LoginStatus status = LoginStatus::failed;
    std::optional<UserInfoEntity> user{};
    std::optional<QString> token{};
};

}  // namespace iw::assistant

Q_DECLARE_METATYPE(iw::assistant::LoginEndData)
