#include "assistant/ui/page/quick_login/quick_login_logic.h"

#include "assistant/common/constants.h"
#include "assistant/common/string_utils.h"
#include "assistant/model/net/rest_client.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"

namespace iw::assistant {

QuickLoginLogic::QuickLoginLogic() : SignInLogic(false) {}

void QuickLoginLogic::setCode(const QString& code) {
    if (code == code_) return;
    code_ = code;
    emit codeChanged(code_);
}

void QuickLoginLogic::setValidCodeKey(const QString& key) {
    if (key == validCodeKey_) return;
    validCodeKey_ = key;
    emit validCodeKeyChanged(validCodeKey_);
}

LoginMethod QuickLoginLogic::method() const { return maybePhone(account()) ? LoginMethod::phone : LoginMethod::email; }

bool QuickLoginLogic::canLogin() const { return !account().isEmpty() && !code_.isEmpty() && !validCodeKey_.isEmpty(); }

void QuickLoginLogic::onInit() { setPrivate(DependencyRegistry::instance().isRegistered<PrivateCloudLogic>()); }

QCoro::Task<> QuickLoginLogic::quickLogin() {
    const LoginMethod how = method();
    if (!checkForm(how)) co_return;
    const bool phone = how == LoginMethod::phone;
    SmsLoginParamsEntity params;
    params.countryCode = phone ? std::optional(countryCode()) : std::nullopt;
    params.telephone = phone ? std::optional(account()) : std::nullopt;
    params.email = phone ? std::nullopt : std::optional(account());
    params.validCode = code_;
    params.validCodeKey = validCodeKey_;
    QCoro::Task<QString> naming = getDevice();
    params.devices = co_await std::move(naming);
    const http::CancelToken cancel = freshCancelToken();
    FirstRequests first = [params, cancel] { return NetClient::_getInstance().client.smsLogin(params, cancel); };
    QCoro::Task<> running = runSignIn(std::move(first));
    co_await std::move(running);
}

void QuickLoginLogic::clearForm() {
    SignInLogic::clearForm();
    setCode(QString());
    setValidCodeKey(QString());
}

}  // namespace iw::assistant
