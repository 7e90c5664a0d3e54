#include "lib_base/server_addresses.h"

#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/flavor.h"
#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"

#include <QRegularExpression>

#include <algorithm>

namespace iw {
namespace {

std::shared_ptr<SettingsService> settings() { return DependencyRegistry::instance().find<SettingsService>(); }
std::shared_ptr<AuthService> auth() { return DependencyRegistry::instance().find<AuthService>(); }

QString apiAddress(const QString& index) { return AppConfig::text(("api." + index.toStdString()).c_str()); }

bool isIndex(const QString& text) {
    return std::any_of(std::begin(F::urlIndexes), std::end(F::urlIndexes),
                       [&](const char* index) { return text == QLatin1String(index); });
}

bool isCnOrCom() {
    const std::optional<Flavor> current = flavor();
    return current == Flavor::cn || current == Flavor::com;
}

QString nonEmpty(const std::optional<QString>& text) { return text.value_or(QString()); }

QString _stripTrailingSlash(QString text) {
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    return text.remove(trailingSlashes);
}

QString _stripApiSuffix(const QString& text) {
    QString stripped = _stripTrailingSlash(text);
    if (stripped.endsWith(QStringLiteral("/api"))) stripped.chop(4);
    return stripped;
}

}  // namespace

QString F::name() { return flavorName(); }

QString F::publicBaseUrl() {
    const QString index = nonEmpty(settings()->urlIndex());
    if (isIndex(index)) return apiAddress(index);
    switch (flavor().value_or(Flavor::dev)) {
    case Flavor::cn: return apiAddress(QStringLiteral("prodCnUrl"));
    case Flavor::com: return apiAddress(QStringLiteral("prodComUrl"));
    case Flavor::dev: break;
    }
    return apiAddress(QStringLiteral("testCnUrl"));
}

QString F::baseUrl() {
    const QString last = nonEmpty(auth()->lastLoginUrl());
    return last.isEmpty() ? publicBaseUrl() : last;
}

QString F::domain() {
    const std::optional<QString> index = settings()->urlIndex();
    if (!index) {
        if (flavor() == Flavor::cn) return QStringLiteral("cn");
        if (flavor() == Flavor::com) return QStringLiteral("com");
    }
    if (index == QStringLiteral("prodComUrl") || index == QStringLiteral("testComUrl")) return QStringLiteral("com");
    return QStringLiteral("cn");
}

bool F::isPrivate() {
    const QString last = nonEmpty(auth()->lastLoginUrl());
    return !last.isEmpty() && last != publicBaseUrl();
}

QString F::getCloudWebUrl() {
    if (isPrivate()) {
        const QString privateUrl = nonEmpty(settings()->privateCloudUrl());
        if (!privateUrl.isEmpty()) return _stripTrailingSlash(privateUrl);
        return _stripTrailingSlash(_stripApiSuffix(baseUrl()));
    }
    const QString publicUrl = publicBaseUrl();
    const bool production =
        publicUrl == apiAddress(QStringLiteral("prodCnUrl")) || publicUrl == apiAddress(QStringLiteral("prodComUrl"));
    const bool com = domain() == QStringLiteral("com");
    if (production) return AppConfig::text(com ? "web.prodCom" : "web.prodCn");
    return AppConfig::text(com ? "web.testCom" : "web.testCn");
}

QString F::_getLocale() {
    const QLocale locale = interfaceLocale();
    if (locale.language() == QLocale::Japanese) return QStringLiteral("JP");
    if (locale.language() != QLocale::Chinese) return QStringLiteral("EN");
    if (locale.territory() == QLocale::China) return QStringLiteral("CN");
    if (locale.script() == QLocale::SimplifiedChineseScript) return QStringLiteral("CN");
    return QStringLiteral("HK");
}

QString F::pcUpgradeUrl() {
    const QString base = AppConfig::text(flavor() == Flavor::com ? "update.comFeedBase" : "update.cnFeedBase");
    return base + name() + _getLocale() + QStringLiteral(".xml");
}

bool F::toggleUrl(const QString& errorCode) {
    QString index;
    if (errorCode == QStringLiteral("E0114")) index = isCnOrCom() ? QStringLiteral("prodComUrl") : QStringLiteral("testComUrl");
    else if (errorCode == QStringLiteral("E0116")) index = isCnOrCom() ? QStringLiteral("prodCnUrl") : QStringLiteral("testCnUrl");
    else return false;
    settings()->setUrlIndex(index);
    return true;
}

void F::syncLoginUrlOnSuccess(const QString& url) {
    auth()->setLastLoginUrl(url);
    for (const char* index : urlIndexes) {
        if (apiAddress(QLatin1String(index)) == url) {
            settings()->setUrlIndex(QLatin1String(index));
            return;
        }
    }
}

}  // namespace iw
