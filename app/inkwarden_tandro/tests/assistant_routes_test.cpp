// The assistant's route table in the adapter dialog and the assistant pages of the file
// browser's table on the main navigator: every name builds its real page.

#include "adapter/adapter_dialog.h"
#include "assistant/routes/route_config.h"
#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "assistant/ui/page/login/new_login_page.h"
#include "assistant/ui/page/picture_clip/picture_clip_page.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "lib_base/routing/route_entry.h"
#include "navigation/navigator.h"
#include "shell_fixture.h"
#include "test_support/qt_printers.h"
#include "ui/unknown/unknown_page.h"

namespace iw::test {
namespace {

// Builds pages by route name in two ways: through an AdapterDialog, which has its own navigator,
// and by pushes on the running window's navigator. Each test calls startApp first. What a page
// finds in the DependencyRegistry when it is built can change it, so a test that registers
// something there takes it out again before going on.
class AssistantRoutesTest : public ShellFixture {
protected:
    // The class of the page the dialog opens at the route.
    static QString pageClassAt(const QString& route) {
        shell::AdapterDialog dialog(route);
        QWidget* page = dialog.navigator()->currentPage();
        if (!page) return QStringLiteral("none");
        // className() carries the namespaces, and section with index -1 keeps the part after the
        // last "::", so "iw::assistant::TextPreviewPage" becomes "TextPreviewPage". A page class
        // without its own Q_OBJECT would report its base class here.
        return QString::fromLatin1(page->metaObject()->className()).section(QStringLiteral("::"), -1);
    }
};

TEST_F(AssistantRoutesTest, TheTableHoldsThirtyFiveRealPagesInOrderAndTheFeedbackAfterStartUp) {
    startApp(true);
    // The rows stand in the table's own order, because the loop compares them by index: a route
    // inserted in the middle shifts each later row by one.
    const char* const rows[][2] = {
        {"/privateCloud", "PrivateCloudPage"}, {"/crash_test", "CrashLoggerTestPage"}, {"/transfer", "DirectTransferPage"},
        {"/keyboardLink", "KeyboardLinkPage"}, {"/keyboardState", "KeyboardStatePage"}, {"/login", "NewLoginPage"},
        {"/quickLogin", "QuickLoginPage"}, {"/settings", "SettingsPage"}, {"/user/info", "UserInfoPage"},
        {"/transferList", "TransferListPage"}, {"/settings/about", "AboutPage"}, {"/settings/style", "StylePage"},
        {"/settings/language", "LanguagePage"}, {"/password/reset", "PwdResetPage"}, {"/countryCodePicker", "CountryCodePickerPage"},
        {"/validPhoneCode", "ValidPhoneCodePage"}, {"/validEmailCode", "ValidEmailCodePage"},
        {"/unregisterWithPhone", "UnregisterPhoneCodePage"}, {"/unregisterWithEmail", "UnregisterEmailCodePage"},
        {"/updateText", "UpdateTextPage"}, {"/hobbySelect", "HobbySelectPage"}, {"/bindingPhone", "BindingPhonePage"},
        {"/validOldPhone", "ValidOldPhonePage"}, {"/bindingEmail", "BindingEmailPage"}, {"/userAgreement", "UserAgreementPage"},
        {"/shareTest", "ShareTestPage"}, {"/syncOverlayTest", "SyncOverlayTestPage"}, {"/pictureClip", "PictureClipPage"},
        {"/unbind", "UnbindPage"}, {"/fullscreen", "FullscreenPage"}, {"/languageTest", "LanguageTestPage"},
        {"/languageManager", "MyscriptManagerPage"}, {"/inputIp", "InputIpPage"}, {"/selectServer", "SelectServerPage"},
        {"/logReport", "LogReportPage"},
    };
    const routing::RouteTable& pages = assistant::RouteConfig::getPages();
    // 35 rows plus the feedback entry make 36. This is an ASSERT because the loop below indexes
    // the table without a bounds check.
    ASSERT_EQ(pages.size(), 36u);
    EXPECT_EQ(pages.back().name, QStringLiteral("/feedback"));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const QString name = QString::fromLatin1(rows[i][0]);
        EXPECT_EQ(pages[i].name, name);
        EXPECT_EQ(pageClassAt(name), QString::fromLatin1(rows[i][1])) << rows[i][0];
        settle();
    }
    // The table is keyed by path: the query must be split off before the lookup, or this name
    // would match no entry and give the unknown page.
    EXPECT_EQ(pageClassAt(QStringLiteral("/transferList?type=upload")), QStringLiteral("TransferListPage")) << "not the transfer page";
    EXPECT_EQ(pageClassAt(QStringLiteral("/nope")), QStringLiteral("UnknownPage"));
}

TEST_F(AssistantRoutesTest, RoutesWithArgumentsBuildTheirPagesFromTheOpening) {
    startApp(true);
    {
        // Each dialog is closed by its block before the registry changes, so the page in the next
        // one is built under the new state.
        shell::AdapterDialog dialog(QStringLiteral("/login"));
        EXPECT_FALSE(qobject_cast<assistant::NewLoginPage*>(dialog.navigator()->currentPage())->isPrivate());
    }
    // The route is the same in the three openings; the presence of this logic in the registry is
    // what turns isPrivate() on, and its removal turns it off again.
    DependencyRegistry::instance().put(std::make_shared<assistant::PrivateCloudLogic>());
    {
        shell::AdapterDialog dialog(QStringLiteral("/login"));
        EXPECT_TRUE(qobject_cast<assistant::NewLoginPage*>(dialog.navigator()->currentPage())->isPrivate());
    }
    DependencyRegistry::instance().remove<assistant::PrivateCloudLogic>({}, RemoveMode::force);
    {
        shell::AdapterDialog dialog(QStringLiteral("/login"));
        EXPECT_FALSE(qobject_cast<assistant::NewLoginPage*>(dialog.navigator()->currentPage())->isPrivate());
    }
    {
        // Both dialogs stay open during the comparison. With the first one closed, its editor's
        // address could be reused and the pointers would prove nothing.
        shell::AdapterDialog first(QStringLiteral("/pictureClip"));
        shell::AdapterDialog second(QStringLiteral("/pictureClip"));
        auto* one = qobject_cast<assistant::PictureClipPage*>(first.navigator()->currentPage());
        auto* two = qobject_cast<assistant::PictureClipPage*>(second.navigator()->currentPage());
        ASSERT_TRUE(one && two);
        EXPECT_NE(one->editor(), two->editor()) << "each open has an editor state of its own";
    }
    // The ampersand is the point of this name: unescaped in a query, it would end the value at "a"
    // and start another parameter named "b.txt".
    const QString path = QDir(applicationSupportDir()).filePath(QStringLiteral("a&b.txt"));
    shell::AdapterDialog dialog(routing::routeWithQuery(QStringLiteral("/transfer"), {{QStringLiteral("filePath"), path}}));
    settle();
    EXPECT_EQ(DependencyRegistry::instance().find<assistant::DirectTransferLogic>()->sharePaths(), QStringList{path});
}

TEST_F(AssistantRoutesTest, TheFileBrowsersNineEntriesBuildTheAssistantsPagesOnTheMainNavigator) {
    startApp(true);
    const char* const rows[][2] = {
        {"/textPreview", "TextPreviewPage"}, {"/responsive_home", "ResponsiveHomePage"}, {"/recycleBin", "RecycleBinPage"},
        {"/shareList", "ShareListPage"},     {"/netNotePage", "NetNotePage"},             {"/fileDetail", "FileDetailPage"},
        {"/foldPicker", "FoldPickerPage"},   {"/localFile", "LocalFilePage"},             {"/search", "SearchPage"},
    };
    for (const auto& row : rows) {
        navigator()->push(QString::fromLatin1(row[0]));
        QWidget* page = navigator()->currentPage();
        ASSERT_NE(page, nullptr) << row[0];
        // The full name is compared here, unlike in pageClassAt, so a page of the same name from
        // another namespace fails.
        EXPECT_EQ(QString::fromLatin1(page->metaObject()->className()), QStringLiteral("iw::assistant::") + QString::fromLatin1(row[1])) << row[0];
        // Going back after each row keeps the pages from piling up on the main navigator.
        navigator()->back();
        settle();
    }
}

}  // namespace
}  // namespace iw::test
