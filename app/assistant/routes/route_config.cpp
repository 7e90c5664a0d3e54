/*
 * Builds the process-wide route table at its first use and lets later code add routes to it.
 * buildPages walks a fixed list of names and asks up to three sources for each: the tablet link,
 * the sign-in builder, then the map in pageOf. installAccountPages fills the account entries
 * afterwards. The table holds builders, not pages, so a page is made when its builder is called.
 * getPages and appendRoute work on the same table.
 */
#include "assistant/routes/route_config.h"

#include "assistant/routes/account_routes.h"

#include "assistant/ui/page/about/about_page.h"
#include "assistant/ui/page/fullscreen/fullscreen_page.h"
#include "assistant/ui/page/log_report/log_report_page.h"
#include "assistant/ui/page/small/small_pages.h"
#include "assistant/ui/page/sync_overlay_test/sync_overlay_test_page.h"
#include "assistant/ui/page/transfer_list/transfer_list_page.h"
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

#include <plugin_note/activity/pages/style_page.h>

#include <QStringList>

#include <map>
#include <optional>

namespace iw::assistant {
namespace {

using routing::RouteSettings;

// The pages the table builds besides the tablet link's and the account pages.
std::optional<routing::PageBuilder> pageOf(const QString& name) {
    // "/transferList" hands over the optional "type" as it is, so a missing one stays distinct
    // from an empty one, unlike "account" in signInPage, where both become empty text.
    static const std::map<QString, routing::PageBuilder> pages{
        {QStringLiteral("/privateCloud"), [](const RouteSettings&) -> QWidget* { return new PrivateCloudPage(); }},
        {QStringLiteral("/crash_test"), [](const RouteSettings&) -> QWidget* { return new CrashLoggerTestPage(); }},
        {QStringLiteral("/settings"), [](const RouteSettings&) -> QWidget* { return new SettingsPage(); }},
        {QStringLiteral("/transferList"),
         [](const RouteSettings& settings) -> QWidget* { return new TransferListPage(settings.parameter(QStringLiteral("type"))); }},
        {QStringLiteral("/settings/about"), [](const RouteSettings&) -> QWidget* { return new AboutPage(); }},
        {QStringLiteral("/settings/style"), [](const RouteSettings&) -> QWidget* { return new note::StylePage(); }},
        {QStringLiteral("/settings/language"), [](const RouteSettings&) -> QWidget* { return new LanguagePage(); }},
        {QStringLiteral("/countryCodePicker"), [](const RouteSettings&) -> QWidget* { return new CountryCodePickerPage(); }},
        {QStringLiteral("/updateText"), [](const RouteSettings& settings) -> QWidget* { return new UpdateTextPage(settings.arguments); }},
        {QStringLiteral("/hobbySelect"),
         [](const RouteSettings& settings) -> QWidget* { return new HobbySelectPage(settings.arguments.toString()); }},
        {QStringLiteral("/userAgreement"), [](const RouteSettings&) -> QWidget* { return new UserAgreementPage(); }},
        {QStringLiteral("/shareTest"), [](const RouteSettings&) -> QWidget* { return new ShareTestPage(); }},
        {QStringLiteral("/syncOverlayTest"), [](const RouteSettings&) -> QWidget* { return new SyncOverlayTestPage(); }},
        {QStringLiteral("/fullscreen"), [](const RouteSettings&) -> QWidget* { return new FullscreenPage(); }},
        {QStringLiteral("/languageTest"), [](const RouteSettings&) -> QWidget* { return new LanguageTestPage(); }},
        {QStringLiteral("/languageManager"), [](const RouteSettings&) -> QWidget* { return new MyscriptManagerPage(); }},
        {QStringLiteral("/selectServer"), [](const RouteSettings& settings) -> QWidget* { return new SelectServerPage(settings.arguments); }},
        {QStringLiteral("/logReport"), [](const RouteSettings&) -> QWidget* { return new LogReportPage(); }},
    };
    const auto found = pages.find(name);
    if (found == pages.end()) return std::nullopt;
    return found->second;
}

// The sign-in pages work in private-cloud mode exactly when the private cloud page's
// controller is registered as the route is built.
routing::PageBuilder signInPage(bool password) {
    return [password](const RouteSettings& settings) -> QWidget* {
        // Looked up inside the builder because the table lives as long as the process: asked while
        // the table is built, the answer would stay fixed, whatever is registered later.
        const bool privateCloud = DependencyRegistry::instance().isRegistered<PrivateCloudLogic>();
        const QString account = settings.parameter(QStringLiteral("account")).value_or(QString());
        if (password) return new NewLoginPage(privateCloud, account);
        return new QuickLoginPage(privateCloud, account);
    };
}

// A new route needs its name in the list below as well as a builder in one of the sources; a
// builder alone is never reached from here.
routing::RouteTable buildPages() {
    // The route names in the table's order.
    static const char* const names[] = {
        "/privateCloud", "/crash_test", "/transfer", "/keyboardLink", "/keyboardState", "/login", "/quickLogin",
        "/settings", "/user/info", "/transferList", "/settings/about", "/settings/style", "/settings/language",
        "/password/reset", "/countryCodePicker", "/validPhoneCode", "/validEmailCode", "/unregisterWithPhone",
        "/unregisterWithEmail", "/updateText", "/hobbySelect", "/bindingPhone", "/validOldPhone", "/bindingEmail",
        "/userAgreement", "/shareTest", "/syncOverlayTest", "/pictureClip", "/unbind", "/fullscreen", "/languageTest",
        "/languageManager", "/inputIp", "/selectServer", "/logReport",
    };
    routing::RouteTable table;
    for (const char* raw : names) {
        const QString name = QString::fromLatin1(raw);
        // Asked first, so a name the tablet link knows wins over the other sources. It supplies a
        // whole entry, which is taken as it is, while the other branches set only the name and the
        // page.
        if (std::optional<routing::RouteEntry> tabletLink = tabletLinkRoute(name)) {
            table.push_back(std::move(*tabletLink));
        } else if (name == QStringLiteral("/login") || name == QStringLiteral("/quickLogin")) {
            // One builder function serves both names: "/login" passes true and opens NewLoginPage,
            // "/quickLogin" passes false and opens QuickLoginPage.
            table.push_back(routing::RouteEntry{.name = name, .page = signInPage(name == QStringLiteral("/login"))});
        } else {
            // A name unknown to pageOf still gets an entry, with a default PageBuilder. For
            // "/pictureClip" that entry is the slot installAccountPages fills below; without it
            // the route would be absent from the table.
            table.push_back(routing::RouteEntry{.name = name, .page = pageOf(name).value_or(routing::PageBuilder{})});
        }
    }
    installAccountPages(table);
    return table;
}

routing::RouteTable& table() {
    // Initialized once, when getPages or appendRoute is first called, so a route can be appended
    // before anything has read the table.
    static routing::RouteTable pages = buildPages();
    return pages;
}

}  // namespace

const routing::RouteTable& RouteConfig::getPages() { return table(); }

void RouteConfig::appendRoute(routing::RouteEntry entry) {
    // The first entry of a name wins: appending "/settings" again changes nothing and reports
    // nothing, so a built-in page can't be replaced this way.
    for (const routing::RouteEntry& existing : table()) {
        if (existing.name == entry.name) return;
    }
    // Growing the table may invalidate iterators and references taken from getPages() earlier, so
    // look entries up again after an append.
    table().push_back(std::move(entry));
}

}  // namespace iw::assistant
