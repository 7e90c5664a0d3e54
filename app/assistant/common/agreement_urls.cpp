/*
 * Builds both page addresses in one step that joins origin, path and a "lang" query.
 */
#include "assistant/common/agreement_urls.h"

#include "lib_base/app_config.h"
#include "lib_base/interface_locale.h"
#include "lib_base/server_addresses.h"

#include <QLocale>

namespace iw::assistant {
namespace {

QString languageCode() {
    if (interfaceLocale().language() != QLocale::Chinese) return QStringLiteral("en");
    return F::domain() == QStringLiteral("cn") ? QStringLiteral("zh-CN") : QStringLiteral("zh-TW");
}

// The parts are joined as they are, with no separator added, so the slash between origin and path
// must come from one of them.
QString pageUrl(const char* pathKey) {
    return F::getCloudWebUrl() + AppConfig::text(pathKey) + QStringLiteral("?lang=") + languageCode();
}

}  // namespace

QString privacyPolicyUrl() { return pageUrl("agreement.privacyPolicyPath"); }
QString userAgreeUrl() { return pageUrl("agreement.userAgreementPath"); }

}  // namespace iw::assistant
