#include "assistant/ui/page/login/sign_in_logic.h"

#include "assistant/common/constants.h"
#include "assistant/common/string_utils.h"
#include "assistant/model/net/simple_http.h"
#include "assistant/service/service_helper.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "lib_base/auth_service.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/http_manager.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

namespace iw::assistant {
namespace {

void toast(const char* key) { ui::toast_util::showToast(iw::tr(QString::fromLatin1(key))); }

bool validPhone(const QString& number) {
    try {
        return isPhone(number);
    } catch (const PhoneParseError&) {
        return false;
    }
}

}  // namespace

SignInLogic::SignInLogic(bool isPrivate) : countryCode_(defaultCountryCode()), isPrivate_(isPrivate) {}

void SignInLogic::setAccount(const QString& account) {
    if (account == account_) return;
    account_ = account;
    emit accountChanged(account_);
}

void SignInLogic::setCountryCode(const QString& code) {
    if (code == countryCode_) return;
    countryCode_ = code;
    emit countryCodeChanged(countryCode_);
}

void SignInLogic::onReady() { setAccount(routeAccount_); }

void SignInLogic::onClose() {
    if (!cancel_.isCancelled()) cancel_.cancel();
}

bool SignInLogic::checkForm(LoginMethod method) const {
    if (method == LoginMethod::phone) {
        if (account_.contains(QLatin1Char(' ')) || !validPhone(countryCode_ + account_)) {
            toast("assistant_error_0104");
            return false;
        }
    } else if (!isAccountEmail(account_)) {
        toast("assistant_error_0106");
        return false;
    }
    if (!agreed.value()) {
        toast("assistant_user_agree_is_not_true");
        return false;
    }
    return true;
}

http::CancelToken SignInLogic::freshCancelToken() {
    if (cancel_.isCancelled()) cancel_ = http::CancelToken();
    return cancel_;
}

QCoro::Task<> SignInLogic::runSignIn(FirstRequests first) {
    const std::shared_ptr<SignInLogic> self = shared_from_this();
    const bool isPrivate = isPrivate_;
    const http::CancelToken cancel = cancel_;
    SimpleHttpOptions options;
    options.loading = iw::tr(QStringLiteral("assistant_login_label_login_progress"));
    options.onError = [](const std::exception&) {};
    std::function<QCoro::Task<BaseHttpResponse<LoginEndData>>()> sequence = [first, isPrivate, cancel] {
        return signInSequence(first, isPrivate, cancel);
    };
    std::function<void(const std::optional<LoginEndData>&)> outcome = [self](const std::optional<LoginEndData>& end) {
        if (end) self->onOutcome(*end);
    };
    QCoro::Task<> running = simpleHttp<LoginEndData>(std::move(sequence), std::move(outcome), std::move(options));
    co_await std::move(running);
}

void SignInLogic::clearForm() {
    setAccount(QString());
    agreed.setValue(false);
}

void SignInLogic::onOutcome(const LoginEndData& end) {
    switch (end.status) {
    case LoginStatus::failed: return;
    case LoginStatus::unbind: {
        const BindStatus bind = DependencyRegistry::instance().find<AuthService>()->bindValue();
        ui::toast_util::showError(iw::tr(bind == BindStatus::unbind ? QStringLiteral("file_explorer_unbind_alert")
                                                                    : QStringLiteral("assistant_device_not_bind_hint")));
        return;
    }
    case LoginStatus::unSelectServer: routing::pushFromPage(page_, QStringLiteral("/selectServer"), QVariant::fromValue(end)); return;
    case LoginStatus::success: break;
    }
    service_helper::setUserInfo(end.user);
    service_helper::setToken(end.token.value_or(QString()));
    clearForm();
    F::syncLoginUrlOnSuccess(HttpManager::_getInstance().client().options().baseUrl);
    if (F::isPrivate() && pendingPrivateCloudUrl())
        DependencyRegistry::instance().find<SettingsService>()->setPrivateCloudUrl(*pendingPrivateCloudUrl());
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
}

}  // namespace iw::assistant
