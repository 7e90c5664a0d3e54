/*
 * Derives codes and page addresses from the interface locale, the flavour and the sign-in state.
 * One private classification of the locale feeds both API code functions, so they cannot disagree
 * about a language. The page addresses first choose between the international and the regional
 * site, and only the regional one looks at the locale. Locale and sign-in state are read again on
 * each call; only the hobby list is kept.
 */
#include "assistant/common/constants.h"

#include "assistant/service/service_helper.h"
#include "lib_base/app_config.h"
#include "lib_base/flavor.h"
#include "lib_base/interface_locale.h"
#include "lib_base/server_addresses.h"

namespace iw::assistant {
namespace {

enum class ApiLanguage { japanese, other, chinaChinese, simplifiedChinese, otherChinese };

// The order of the tests matters: territory is tested before script, so China wins whatever the
// script. For example, zh_CN gives chinaChinese, zh_Hans_SG gives simplifiedChinese and zh_Hant_TW
// gives otherChinese.
ApiLanguage apiLanguage() {
    const QLocale locale = interfaceLocale();
    if (locale.language() == QLocale::Japanese) return ApiLanguage::japanese;
    if (locale.language() != QLocale::Chinese) return ApiLanguage::other;
    if (locale.territory() == QLocale::China) return ApiLanguage::chinaChinese;
    if (locale.script() == QLocale::SimplifiedHanScript) return ApiLanguage::simplifiedChinese;
    return ApiLanguage::otherChinese;
}

// Once signed in, the server decides and the flavour no longer counts, so the answer can change at
// sign-in or sign-out. The address must equal the configured one exactly.
bool showsInternationalPages() {
    if (service_helper::isLogin()) return F::publicBaseUrl() == AppConfig::text("api.prodComUrl");
    return flavor() == Flavor::com;
}

// The Chinese-region site's page: "<site>/user/<page><En|Cn|Tc>.html".
QString regionalPage(const QString& page) {
    // Japanese and the other non-Chinese languages keep this suffix.
    QString suffix = QStringLiteral("En");
    const QLocale locale = interfaceLocale();
    // Only the territory counts here, not the script: zh_Hans_SG gets "Tc", although
    // getNewApiLocale() gives "zh" for it.
    if (locale.language() == QLocale::Chinese)
        suffix = locale.territory() == QLocale::China ? QStringLiteral("Cn") : QStringLiteral("Tc");
    return AppConfig::text("web.legalCnSite") + QStringLiteral("/user/") + page + suffix + QStringLiteral(".html");
}

}  // namespace

QString getNewApiLocale() {
    switch (apiLanguage()) {
    case ApiLanguage::japanese: return QStringLiteral("ja");
    case ApiLanguage::other: return QStringLiteral("en");
    case ApiLanguage::chinaChinese:
    case ApiLanguage::simplifiedChinese: return QStringLiteral("zh");
    // Leaves the switch for the return below it, so every path returns a value while the switch
    // still names each enumerator.
    case ApiLanguage::otherChinese: break;
    }
    return QStringLiteral("zh-TW");
}

QString getApiLanguage() {
    switch (apiLanguage()) {
    case ApiLanguage::japanese: return QStringLiteral("JP");
    case ApiLanguage::other: return QStringLiteral("EN");
    case ApiLanguage::chinaChinese:
    case ApiLanguage::simplifiedChinese: return QStringLiteral("CN");
    case ApiLanguage::otherChinese: break;
    }
    return QStringLiteral("HK");
}

QString privacyPolicyUrl() {
    if (showsInternationalPages()) return AppConfig::text("web.privacyPolicyIntl");
    return regionalPage(QStringLiteral("PrivacyPolicy"));
}

QString userAgreeUrl() {
    if (showsInternationalPages()) return AppConfig::text("web.userAgreementIntl");
    return regionalPage(QStringLiteral("userAgree"));
}

// Finishes without suspending; it is a task only by its signature.
QCoro::Task<QString> getDevice() { co_return QStringLiteral("WINDOWS"); }

QString defaultCountryCode() { return flavor() == Flavor::com ? QStringLiteral("1") : QStringLiteral("86"); }

// The second value is a translation key, not text to show. The list is built at the first call and
// lives until the process ends, so callers may keep the reference.
const std::vector<std::pair<QString, QString>>& hobbyMap() {
    static const std::vector<std::pair<QString, QString>> hobbies = {
        {QStringLiteral("1"), QStringLiteral("assistant_select_list_hobby_travel")},
        {QStringLiteral("2"), QStringLiteral("assistant_select_list_hobby_read")},
        {QStringLiteral("3"), QStringLiteral("assistant_select_list_hobby_fitness")},
        {QStringLiteral("4"), QStringLiteral("assistant_select_list_hobby_painting")},
        {QStringLiteral("5"), QStringLiteral("assistant_select_list_hobby_movie")},
        {QStringLiteral("6"), QStringLiteral("assistant_select_list_hobby_photography")},
        {QStringLiteral("7"), QStringLiteral("assistant_select_list_hobby_dance")},
        {QStringLiteral("8"), QStringLiteral("assistant_select_list_hobby_other")},
    };
    return hobbies;
}

}  // namespace iw::assistant
