/*
 * Picks the interface locale and applies it. _initLocale gathers the language setting and the
 * system locale, lets chooseLocale decide without side effects, and then hands the result to both
 * the interface texts and the toolkit's translations.
 */
#include "app/app_locale.h"

#include "app/toolkit_translations.h"

#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/interface_locale.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"

#include <QStringList>

namespace iw::shell {

// The order matters: chooseLocale takes entries 0, 1 and 3 by index.
const QList<QLocale>& supportedLocales() {
    static const QList<QLocale> locales{QLocale(QLocale::English, QLocale::UnitedStates),
                                        QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China),
                                        QLocale(QLocale::Japanese, QLocale::Japan),
                                        QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)};
    return locales;
}

QLocale chooseLocale(const std::optional<QString>& languageSetting, const QLocale& device) {
    // The first part is the language, the last the territory, and a middle part the script:
    // "zh-Hant-TW" gives all three, "en-US" has no script, and "ja" leaves script and territory
    // open. The result is not limited to the supported list, so "fr-FR" gives French.
    if (languageSetting && !languageSetting->isEmpty()) {
        const QStringList parts = languageSetting->split(QLatin1Char('-'));
        const QLocale::Language language = QLocale::codeToLanguage(parts.first());
        const QLocale::Script script = parts.size() >= 3 ? QLocale::codeToScript(parts[1]) : QLocale::AnyScript;
        const QLocale::Territory territory =
            parts.size() >= 2 ? QLocale::codeToTerritory(parts.last()) : QLocale::AnyTerritory;
        return QLocale(language, script, territory);
    }
    switch (device.language()) {
    case QLocale::Japanese: return QLocale(QLocale::Japanese, QLocale::Japan);
    case QLocale::Chinese:
        // Either sign is enough: Chinese in Singapore with simplified script gives zh_CN, while
        // Hong Kong with traditional script gives zh_TW.
        if (device.territory() == QLocale::China || device.script() == QLocale::SimplifiedChineseScript)
            return supportedLocales()[1];
        return supportedLocales()[3];
    default: return supportedLocales()[0];
    }
}

QLocale _initLocale() {
    std::optional<QString> language;
    QString urlIndex;
    QString baseUrl;
    auto& registry = DependencyRegistry::instance();
    // Without a registered settings service the language stays unset and the device locale
    // decides.
    if (registry.isRegistered<SettingsService>()) {
        auto settings = registry.find<SettingsService>();
        language = settings->language();
        urlIndex = settings->urlIndex().value_or(QStringLiteral("null"));
        // The base address is only for the log line, and is asked for only when both services are
        // registered.
        if (registry.isRegistered<AuthService>()) baseUrl = F::baseUrl();
    }
    const QLocale device = QLocale::system();
    ALog(QStringLiteral("_initLocale ") + language.value_or(QStringLiteral("null")) + QLatin1Char(' ') + device.name() +
             QStringLiteral("  ") + urlIndex + QStringLiteral("  ") + baseUrl,
         ALogMode::debug);
    const QLocale chosen = chooseLocale(language, device);
    setInterfaceLocale(chosen);
    useToolkitTranslations(chosen);
    return chosen;
}

}  // namespace iw::shell
