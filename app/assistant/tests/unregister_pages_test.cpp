// Deleting the account: the button's gate, a wrong code that never reaches the delete, the
// delete that signs out and returns home, the switch between the two pages, and "/unbind".

#include "account_fixture.h"
#include "assistant/ui/page/unregister/unbind_page.h"
#include "assistant/ui/page/unregister/unregister_pages.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "lib_base/app_config.h"
#include "url_launcher/url_launcher.h"

#include <QUrl>

namespace iw::assistant::test {
namespace {

class UnregisterPagesTest : public AccountTest {};

// Notes each address and reports success, so that no browser opens during the test.
struct RecordingLauncher final : url::UrlLauncher {
    QList<QUrl> opened;
    bool launch(const QUrl& url) override {
        opened << url;
        return true;
    }
};

TEST_F(UnregisterPagesTest, AWrongCodeDeletesNothingTheRightOneClearsAndSignsOut) {
    const std::int64_t id =
        signInUser({.email = "a@b.co", .telephone = "5550100", .countryCode = "44", .userName = "Ada", .fileServer = "1"});
    // Replaces the stored record with one that has only the id, so the telephone and country code
    // shown by the page cannot come from the store.
    auth->userBox().write(auth_keys::user, StoreJson{{"userId", id}});
    UnregisterPhoneCodePage page;
    settle();
    // The account is filled in some time after the page is built, hence the wait before the other
    // fields are checked.
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.accountField()->text() == QStringLiteral("5550100"); }));
    EXPECT_FALSE(page.accountField()->isEnabled());
    EXPECT_FALSE(page.picker()->isEnabled());
    EXPECT_EQ(page.picker()->code(), QStringLiteral("44"));
    EXPECT_TRUE(page.switchButton()->isVisibleTo(&page)) << "the phone page always offers the e-mail page";
    EXPECT_FALSE(page.confirmButton()->isEnabled());
    QTest::keyClicks(page.codeView()->field(), QStringLiteral("123456"));
    // Confirming needs both a typed code and an earlier request for one, so six digits alone are
    // not enough.
    EXPECT_FALSE(page.confirmButton()->isEnabled()) << "typed, but no code was asked for";
    page.codeView()->field()->clear();
    // Requests the code and then reads the one that was issued, in one expression so that the
    // result can be const.
    const std::string right = [&] {
        runTask(page.codeView()->requestCode());
        return lastCode();
    }();
    // The wrong code must differ from the right one by construction: it is 999999, or 999998 in
    // the rare case that 999999 was issued.
    QTest::keyClicks(page.codeView()->field(), right == "999999" ? QStringLiteral("999998") : QStringLiteral("999999"));
    ASSERT_TRUE(page.confirmButton()->isEnabled());
    page.confirmButton()->click();
    ASSERT_TRUE(iw::test::waitUntil([] { return !lastToastText().isEmpty(); }));
    EXPECT_TRUE(toastShows(QStringLiteral("Invalid verification code. Please enter again."))) << lastToastText().toStdString();
    // The refusal comes before the delete request, so the account is untouched and the user stays
    // signed in.
    EXPECT_EQ(sentTo("user/account/clear"), 0);
    EXPECT_TRUE(auth->isLogin());

    // Emptied first, since key clicks would add to the wrong code that is still in the field.
    page.codeView()->field()->clear();
    QTest::keyClicks(page.codeView()->field(), QString::fromStdString(right));
    page.confirmButton()->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return backToHome == 1; }));
    EXPECT_EQ(sentTo("user/account/clear"), 1);
    EXPECT_FALSE(auth->isLogin());
    // Signing out also saves the store, so the last save is awaited before the stored values are
    // read.
    runTask(auth->userBox().lastSave().wait());
    EXPECT_TRUE(auth->userBox().read(auth_keys::token).is_null());
    EXPECT_TRUE(auth->userBox().read(auth_keys::user).is_null());
    // The pointer is only compared with null here and not followed outside the model.
    EXPECT_EQ(cloud.withModel([&](CloudModel& model) { return model.userById(id); }), nullptr);

    page.switchButton()->click();
    EXPECT_EQ(nav.names().last(), QStringLiteral("replace /unregisterWithEmail"));
}

TEST_F(UnregisterPagesTest, TheEmailPageOffersThePhoneOnlyOnThePublicServer) {
    // The page lives inside the loop body, so the first one is gone before the second sign-in.
    for (const bool isPrivate : {false, true}) {
        SCOPED_TRACE(isPrivate);
        if (isPrivate)
            signInPrivately({.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
        else
            signInUser({.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
        UnregisterEmailCodePage page;
        settle();
        ASSERT_TRUE(iw::test::waitUntil([&] { return page.accountField()->text() == QStringLiteral("a@b.co"); }));
        EXPECT_FALSE(page.accountField()->isEnabled());
        // On the private server the button does not exist at all, so callers must expect a null
        // pointer and not a hidden widget.
        EXPECT_EQ(page.switchButton() != nullptr, !isPrivate);
        if (!isPrivate) {
            page.resize(393, 560);
            saveScreenshot(page, QStringLiteral("unregister_email.png"));
        }
    }
}

TEST_F(UnregisterPagesTest, TheUnbindPage) {
    RecordingLauncher launcher;
    // The launcher is a local that the global only points to, so it is unset again before this
    // test ends.
    url::setUrlLauncher(&launcher);
    UnbindPage page;
    page.loggedInButton()->click();
    EXPECT_EQ(backToHome, 1);
    page.noDeviceButton()->click();
    url::setUrlLauncher(nullptr);
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(AppConfig::text("web.makerSite"))});
    // Still 1 from the first click: the no-device button opens the site and does not go home.
    EXPECT_EQ(backToHome, 1);
    page.resize(393, 680);
    saveScreenshot(page, QStringLiteral("unbind_page.png"));
}

}  // namespace
}  // namespace iw::assistant::test
