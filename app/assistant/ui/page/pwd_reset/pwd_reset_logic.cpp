#include "assistant/ui/page/pwd_reset/pwd_reset_logic.h"

#include "assistant/model/net/simple_http.h"
#include "assistant/service/service_helper.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "common/des.h"
#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QCryptographicHash>

namespace iw::assistant {
namespace {

constexpr int kAssistantNavigator = 123;
constexpr const char* kTransportKey = "password.transportKey";

DES::Bytes transportKey() {
    const QString key = AppConfig::text(kTransportKey);
    bool ascii = key.size() == 8;
    for (const QChar c : key) ascii = ascii && c.unicode() < 0x80;
    if (!ascii) throw ConfigError(std::string("The configuration value password.transportKey must be exactly 8 ASCII characters."));
    const QByteArray bytes = key.toLatin1();
    return DES::Bytes(bytes.begin(), bytes.end());
}

bool isSignInRoute(const QString& name) {
    for (const QLatin1String page : {QLatin1String("/login"), QLatin1String("/quickLogin")}) {
        if (name == page || name.startsWith(page + QLatin1Char('?'))) return true;
    }
    return false;
}

}  // namespace

PwdResetLogic::PwdResetLogic(std::optional<QString> countryCode, std::optional<QString> email, std::optional<QString> telephone)
    : countryCode_(std::move(countryCode)), email_(std::move(email)), telephone_(std::move(telephone)) {}

QString PwdResetLogic::encodeKey(const QString& text) {
    const DES des(transportKey());
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    const DES::Bytes cipher = des.encrypt(DES::Bytes(digest.begin(), digest.end()));
    const QByteArray raw(reinterpret_cast<const char*>(cipher.data()), static_cast<qsizetype>(cipher.size()));
    return QString::fromLatin1(raw.toBase64());
}

void PwdResetLogic::setNewPassword(const QString& text) {
    if (text == newPassword_) return;
    newPassword_ = text;
    emit textsChanged();
}

void PwdResetLogic::setPasswordAgain(const QString& text) {
    if (text == passwordAgain_) return;
    passwordAgain_ = text;
    emit textsChanged();
}

QCoro::Task<> PwdResetLogic::password() {
    if (newPassword_ != passwordAgain_) {
        ui::toast_util::showToast(t("assistant_pwd_input_conflict_hint"));
        co_return;
    }
    if (newPassword_.size() > 20 || newPassword_.size() < 8) {
        ui::toast_util::showToast(t("assistant_pwd_check"));
        co_return;
    }
    const QString encoded = encodeKey(newPassword_);
    const RestClient& rest = NetClient::_getInstance().client;
    std::function<QCoro::Task<BaseHttpResponse<>>()> request;
    if (service_helper::isLogin()) {
        request = [&rest, encoded] { return rest.password(encoded); };
    } else {
        request = [&rest, encoded, countryCode = countryCode_, email = email_, telephone = telephone_] {
            return rest.retrievePassword(countryCode, email, telephone, encoded);
        };
    }
    QCoro::Task<> running = simpleHttp<Json>(std::move(request), [](const std::optional<Json>&) { onResetSuccess(); });
    co_await std::move(running);
}

void onResetSuccess() {
    ui::toast_util::showSuccess(t("assistant_pwd_modify_success"));
    DependencyRegistry::instance().find<AuthService>()->logout();
    if (DependencyRegistry::instance().isRegistered<PrivateCloudLogic>()) {
        routing::popUntil(kAssistantNavigator, isSignInRoute);
        return;
    }
    FileOpenServiceFactory& callbacks = FileOpenServiceFactory::instance();
    callbacks.callFunc(QStringLiteral("backToHome"));
    callbacks.callFunc(QStringLiteral("delayToLogin"));
}

}  // namespace iw::assistant
