#include "assistant/ui/page/login/new_login_logic.h"

#include "assistant/common/constants.h"
#include "assistant/common/string_utils.h"
#include "assistant/model/net/rest_client.h"
#include "lib_base/alog.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"

#include <QCryptographicHash>

namespace iw::assistant {

NewLoginLogic::NewLoginLogic(bool isPrivate) : SignInLogic(isPrivate) {}

void NewLoginLogic::setPassword(const QString& password) {
    if (password == password_) return;
    password_ = password;
    emit passwordChanged(password_);
}

LoginMethod NewLoginLogic::method() const { return !isPrivate() && maybePhone(account()) ? LoginMethod::phone : LoginMethod::email; }

void NewLoginLogic::onInit() {
    DependencyRegistry::instance().find<SettingsService>()->setUrlIndex(std::nullopt);
    if (isPrivate()) return;
    HttpManager::_getInstance().setBaseUrl(F::publicBaseUrl());
    ALog(QStringLiteral("set baseurl  ") + F::publicBaseUrl());
}

QString NewLoginLogic::passwordDigest(const QString& password, const QString& randomCode) {
    const QByteArray md5 = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
    return toSha256(QString::fromLatin1(md5) + randomCode);
}

QCoro::Task<> NewLoginLogic::login() {
    const LoginMethod how = method();
    if (!checkForm(how)) co_return;
    const QString account = this->account();
    const QString password = password_;
    const std::optional<QString> callingCode = how == LoginMethod::phone ? std::optional(countryCode()) : std::nullopt;
    const http::CancelToken cancel = freshCancelToken();
    QCoro::Task<QString> naming = getDevice();
    const QString device = co_await std::move(naming);
    // Each task is made in a statement of its own before it is awaited: GCC 12 mishandles the
    // temporaries of a co_await expression.
    FirstRequests first = [account, password, callingCode, how, cancel, device]() -> QCoro::Task<SignInAnswer> {
        const RestClient& rest = NetClient::_getInstance().client;
        QCoro::Task<RandomCodeEntity> asking = rest.randomCode(account, callingCode, cancel);
        const RandomCodeEntity code = co_await std::move(asking);
        LoginParamsEntity params;
        params.account = account;
        params.loginMethod = static_cast<qint64>(how);
        params.password = passwordDigest(password, code.randomCode.value_or(QString()));
        params.countryCode = callingCode;
        params.timestamp = code.timestamp;
        params.language = getApiLanguage();
        params.devices = device;
        QCoro::Task<SignInAnswer> signingIn = rest.loginNew(params, cancel);
        co_return co_await std::move(signingIn);
    };
    QCoro::Task<> running = runSignIn(std::move(first));
    co_await std::move(running);
}

void NewLoginLogic::clearForm() {
    SignInLogic::clearForm();
    setPassword(QString());
}

}  // namespace iw::assistant
