#include "assistant/routes/route_config.h"

#include "assistant/logic/direct_transfer_logic.h"
#include "lib_base/dependency_registry.h"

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
        if (entry.name != QStringLiteral("/transfer")) continue;
        // The transfer page's controller lives with the route and holds the shared paths.
        entry.page = [standIn = entry.page](const routing::RouteSettings& settings) {
            DependencyRegistry::instance().put(std::make_shared<DirectTransferLogic>(settings.arguments.toStringList()));
            return standIn(settings);
        };
    }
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
