#include "assistant/routes/route_config.h"

#include "assistant/routes/account_routes.h"

#include "assistant/ui/page/about/about_page.h"
#include "assistant/ui/page/tablet_link_routes.h"
#include "assistant/ui/page/crash_test/crash_logger_test_page.h"
#include "assistant/ui/page/language/language_page.h"
#include "assistant/ui/page/settings/settings_page.h"
#include "assistant/ui/page/update_text/update_text_page.h"
#include "assistant/ui/page/agreement/hobby_select_page.h"
#include "assistant/ui/page/agreement/user_agreement_page.h"
#include "assistant/ui/page/login/new_login_page.h"
#include "assistant/ui/page/myscript_manager/language_test_page.h"
#include "assistant/ui/page/myscript_manager/myscript_manager_page.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "assistant/ui/page/private_cloud/private_cloud_page.h"
#include "assistant/ui/page/quick_login/quick_login_page.h"
#include "assistant/ui/page/select_server/select_server_page.h"
#include "assistant/ui/widget/country_code_picker/country_code_picker_page.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/stand_in_page.h"

#include <plugin_note/activity/pages/style_page.h>

#include <QStringList>

namespace iw::assistant {
namespace {

routing::RouteTable buildPages() {
    // Route name and page, in the table's order.
    static const char* const pages[][2] = {
        {"/privateCloud", "PrivateCloudPage"},
        {"/crash_test", "CrashLoggerTestPage"},
        {"/transfer", "DirectTransferPage"},
        {"/keyboardLink", "KeyboardLinkPage"},
        {"/keyboardState", "KeyboardStatePage"},
        {"/login", "NewLoginPage"},
        {"/quickLogin", "QuickLoginPage"},
        {"/settings", "SettingsPage"},
        {"/user/info", "UserInfoPage"},
        {"/transferList", "TransferListPage"},
        {"/settings/about", "AboutPage"},
        {"/settings/style", "StylePage"},
        {"/settings/language", "LanguagePage"},
        {"/password/reset", "PwdResetPage"},
        {"/countryCodePicker", "CountryCodePickerPage"},
        {"/validPhoneCode", "ValidPhoneCodePage"},
        {"/validEmailCode", "ValidEmailCodePage"},
        {"/unregisterWithPhone", "UnregisterPhoneCodePage"},
        {"/unregisterWithEmail", "UnregisterEmailCodePage"},
        {"/updateText", "UpdateTextPage"},
        {"/hobbySelect", "HobbySelectPage"},
        {"/bindingPhone", "BindingPhonePage"},
        {"/validOldPhone", "ValidOldPhonePage"},
        {"/bindingEmail", "BindingEmailPage"},
        {"/userAgreement", "UserAgreementPage"},
        {"/shareTest", "ShareTestPage"},
        {"/syncOverlayTest", "SyncOverlayTestPage"},
        {"/pictureClip", "PictureClipPage"},
        {"/unbind", "UnbindPage"},
        {"/fullscreen", "FullscreenPage"},
        {"/languageTest", "LanguageTestPage"},
        {"/languageManager", "MyscriptManagerPage"},
        {"/inputIp", "InputIpPage"},
        {"/selectServer", "SelectServerPage"},
        {"/logReport", "LogReportPage"},
    };
    routing::RouteTable table;
    for (const auto& page : pages) {
        const QString name = QString::fromLatin1(page[0]);
        if (name == QLatin1String("/settings/style")) {
            table.push_back(routing::RouteEntry{.name = name, .page = [](const routing::RouteSettings&) -> QWidget* {
                                                    return new note::StylePage();
                                                }});
            continue;
        }
        table.push_back(routing::standInRoute(name, QString::fromLatin1(page[1])));
    }
    for (routing::RouteEntry& entry : table) {
        if (std::optional<routing::RouteEntry> tabletLink = tabletLinkRoute(entry.name)) {
            entry = std::move(*tabletLink);
        } else if (entry.name == QStringLiteral("/privateCloud")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new PrivateCloudPage(); };
        } else if (entry.name == QStringLiteral("/selectServer")) {
            entry.page = [](const routing::RouteSettings& settings) -> QWidget* { return new SelectServerPage(settings.arguments); };
        } else if (entry.name == QStringLiteral("/login") || entry.name == QStringLiteral("/quickLogin")) {
            // The sign-in pages work in private-cloud mode exactly when the private cloud page's
            // controller is registered as the route is built.
            const bool password = entry.name == QStringLiteral("/login");
            entry.page = [password](const routing::RouteSettings& settings) -> QWidget* {
                const bool privateCloud = DependencyRegistry::instance().isRegistered<PrivateCloudLogic>();
                const QString account = settings.parameter(QStringLiteral("account")).value_or(QString());
                if (password) return new NewLoginPage(privateCloud, account);
                return new QuickLoginPage(privateCloud, account);
            };
        } else if (entry.name == QStringLiteral("/countryCodePicker")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new CountryCodePickerPage(); };
        } else if (entry.name == QStringLiteral("/hobbySelect")) {
            entry.page = [](const routing::RouteSettings& settings) -> QWidget* { return new HobbySelectPage(settings.arguments.toString()); };
        } else if (entry.name == QStringLiteral("/languageTest")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new LanguageTestPage(); };
        } else if (entry.name == QStringLiteral("/languageManager")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new MyscriptManagerPage(); };
        } else if (entry.name == QStringLiteral("/userAgreement")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new UserAgreementPage(); };
        } else if (entry.name == QStringLiteral("/settings")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new SettingsPage(); };
        } else if (entry.name == QStringLiteral("/settings/about")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new AboutPage(); };
        } else if (entry.name == QStringLiteral("/settings/language")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new LanguagePage(); };
        } else if (entry.name == QStringLiteral("/updateText")) {
            entry.page = [](const routing::RouteSettings& settings) -> QWidget* { return new UpdateTextPage(settings.arguments); };
        } else if (entry.name == QStringLiteral("/crash_test")) {
            entry.page = [](const routing::RouteSettings&) -> QWidget* { return new CrashLoggerTestPage(); };
        }
    }
    installAccountPages(table);
    return table;
}

routing::RouteTable& table() {
    static routing::RouteTable pages = buildPages();
    return pages;
}

}  // namespace

const routing::RouteTable& RouteConfig::getPages() { return table(); }

void RouteConfig::appendRoute(routing::RouteEntry entry) {
    for (const routing::RouteEntry& existing : table()) {
        if (existing.name == entry.name) return;
    }
    table().push_back(std::move(entry));
}

}  // namespace iw::assistant
