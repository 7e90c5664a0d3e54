// The password reset and change: the transport form, the new-password checks, the reset
// signed out on the fake cloud (after which the new password signs in and the old one is
// refused), the change signed in, and the private cloud's way back to its sign-in page.

#include "account_fixture.h"
#include "assistant/ui/page/login/new_login_logic.h"
#include "assistant/ui/page/login/new_login_page.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "assistant/ui/page/pwd_reset/pwd_reset_logic.h"
#include "assistant/ui/page/pwd_reset/pwd_reset_page.h"
#include "assistant/ui/page/valid_code/valid_code_pages.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "lib_base/app_config.h"
#include "lib_base/routing/route_entry.h"

namespace iw::assistant::test {
namespace {

// Drives the real pages against the fake cloud. A code page confirms the account and pushes a
// route, that recorded route is turned into a reset page, and the reset page sends the new
// password twice typed. Success is then read from the request body, the toast, the user store and
// the navigation counters. Signing in with the old and the new password shows which one the cloud
// now holds.
class PasswordResetTest : public AccountTest {
public:
    static void typeTwice(PwdResetPage& page, const QString& first, const QString& second) {
        QTest::keyClicks(page.newPasswordField(), first);
        QTest::keyClicks(page.againField(), second);
    }
    // The page the recorded push opens, built as the route table builds it.
    static std::unique_ptr<PwdResetPage> resetPageOf(const AccountMoves::Move& move) {
        // The function returns a value, which rules out ASSERT here; a wrong kind is reported and
        // the page is still built.
        EXPECT_EQ(move.kind, QStringLiteral("push"));
        return std::make_unique<PwdResetPage>(routing::parseRoute(move.name, move.arguments));
    }
    // Signs in with the password on the password page's controller; true when it worked.
    bool signsInWith(const char* password) {
        // The controller is registered under the public page's tag and removed by force below, so
        // that each call starts with a fresh one.
        auto logic = DependencyRegistry::instance().put(std::make_shared<NewLoginLogic>(false), {.tag = NewLoginPage::tagOf(false)});
        settle();
        logic->setAccount(QStringLiteral("a@b.co"));
        logic->setPassword(QString::fromLatin1(password));
        logic->agreed.setValue(true);
        runTask(logic->login());
        DependencyRegistry::instance().remove<NewLoginLogic>(NewLoginPage::tagOf(false), RemoveMode::force);
        // The answer is the state of the store, so the caller must be signed out beforehand; an
        // existing session would make a refused password look accepted.
        return auth->isLogin();
    }
};

TEST_F(PasswordResetTest, TheTransportForm) {
    // A known input and output pin the form down, since the cloud has to be able to read it.
    EXPECT_EQ(PwdResetLogic::encodeKey(QStringLiteral("abcd1234")),
              QStringLiteral("9LjAaYpUYMY9oJXCEuM1mr3ctqrp1K/iBrQQnwq5njs6pGcxD+5Nuw=="));
    // The length stays at 56 for an empty password, a single character, non-ASCII text and 40
    // characters, so it gives nothing away about the password. Equal input also gives equal
    // output, which the later tests need: they rebuild the expected request body by calling
    // encodeKey() again.
    for (const QString& password :
         {QString(), QStringLiteral("x"), QStringLiteral("密码-passwort-パスワード"), QString(40, QLatin1Char('z'))}) {
        const QString encoded = PwdResetLogic::encodeKey(password);
        EXPECT_EQ(encoded.size(), 56) << password.toStdString();
        EXPECT_EQ(PwdResetLogic::encodeKey(password), encoded);
    }
    // The keys have five characters, nine characters, and eight characters of which the last is
    // not ASCII. Each must raise a ConfigError instead of yielding an encoded text.
    for (const char* key : {"short", "kTq7pVmBx", "kTq7pVm\u00e9"}) {
        ScopedConfig bad(QByteArray(R"({"password.transportKey": ")") + key + R"("})");
        EXPECT_THROW(PwdResetLogic::encodeKey(QStringLiteral("abcd1234")), ConfigError) << key;
    }
}

TEST_F(PasswordResetTest, TheNewPasswordChecks) {
    addUser(cloud, {.email = "a@b.co", .userName = "Ada", .fileServer = "1", .passwordMd5 = md5Hex("old-pass1")});
    struct Case {
        QString first;
        QString second;
        const char* toast;  // nullptr: sent
    };
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("abd"), "Passwords do not match."},
        {QStringLiteral("abcdefg1"), QStringLiteral("abcdefg2"), "Passwords do not match."},
        {QString(7, QLatin1Char('a')), QString(7, QLatin1Char('a')),
         "Password should be 8-20 characters with numbers, letters, and symbols."},
        {QString(21, QLatin1Char('a')), QString(21, QLatin1Char('a')),
         "Password should be 8-20 characters with numbers, letters, and symbols."},
        {QString(8, QLatin1Char('a')), QString(8, QLatin1Char('a')), nullptr},
        {QString(20, QLatin1Char('a')), QString(20, QLatin1Char('a')), nullptr},
    };
    // The first row is both too short and unequal and gets the mismatch text, so equality is
    // checked before length. The length limits are inclusive: 7 and 21 characters are refused, 8
    // and 20 are sent.
    for (const Case& c : cases) {
        // A toast left over from the row before would satisfy the wait below at once.
        ui::EasyFloat::instance().dismiss();
        PwdResetPage page(routing::parseRoute(QStringLiteral("/password/reset?email=a%40b.co")));
        typeTwice(page, c.first, c.second);
        // The cloud keeps its requests from row to row, so each row counts from its own starting
        // point.
        const std::size_t before = cloud.requests().size();
        page.confirmButton()->click();
        if (c.toast) {
            ASSERT_TRUE(iw::test::waitUntil([] { return !lastToastText().isEmpty(); })) << c.first.toStdString();
            EXPECT_EQ(lastToastText(), plain(QString::fromUtf8(c.toast))) << c.first.toStdString();
            EXPECT_EQ(cloud.requests().size(), before) << "nothing sent for " << c.first.toStdString();
        } else {
            ASSERT_TRUE(iw::test::waitUntil([&] { return sentTo("official/user/retrieve/password", before) == 1; }))
                << c.first.toStdString();
        }
    }
    PwdResetPage page(routing::parseRoute(QStringLiteral("/password/reset?email=a%40b.co")));
    EXPECT_FALSE(page.confirmButton()->isEnabled());
    // White space is dropped however it arrives. Keys with a space and a tab, and an insertion
    // with spaces and a no-break space, both end as abcd.
    QTest::keyClicks(page.newPasswordField(), QStringLiteral("ab c\td"));
    page.againField()->insert(QStringLiteral(" ab\u00a0cd "));
    EXPECT_EQ(page.newPasswordField()->text(), QStringLiteral("abcd"));
    EXPECT_EQ(page.againField()->text(), QStringLiteral("abcd"));
    // Four characters are enough to enable the button, because the length is only judged on the
    // click.
    EXPECT_TRUE(page.confirmButton()->isEnabled());
    EXPECT_EQ(page.newPasswordField()->echoMode(), QLineEdit::Password);
    // The first action of a field switches the echo mode of that field alone; the other one stays
    // hidden.
    page.newPasswordField()->actions().first()->trigger();
    EXPECT_EQ(page.newPasswordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(page.againField()->echoMode(), QLineEdit::Password);
    page.resize(393, 560);
    saveScreenshot(page, QStringLiteral("password_reset.png"));
}

TEST_F(PasswordResetTest, AResetSignedOutByEmailSetsTheNewPassword) {
    addUser(cloud, {.email = "a@b.co", .userName = "Ada", .fileServer = "1", .passwordMd5 = md5Hex("old-pass1")});
    ValidEmailCodePage codePage;
    settle();
    // Signed out, the page cannot know the account, so the field is open for typing.
    EXPECT_TRUE(codePage.accountField()->isEnabled());
    EXPECT_TRUE(codePage.switchButton()->isVisibleTo(&codePage)) << "signed out, the phone step is offered at once";
    QTest::keyClicks(codePage.accountField(), QStringLiteral("a@b.co"));
    // The address alone is not enough to confirm; the code has to be filled in as well.
    EXPECT_FALSE(codePage.confirmButton()->isEnabled());
    requestAndType(codePage);
    ASSERT_TRUE(codePage.confirmButton()->isEnabled());
    // Taken after the code was requested, so that the list below holds just what the confirm
    // button sends.
    const std::size_t beforeCheck = cloud.requests().size();
    codePage.confirmButton()->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return !nav.moves.empty(); }));
    EXPECT_EQ(paths(cloud, beforeCheck), std::vector<std::string>{"user/check/validcode"});
    // The @ travels as %40 in the route; parseRoute() turns it back when the reset page is built.
    ASSERT_EQ(nav.names(), QStringList{QStringLiteral("push /password/reset?email=a%40b.co")});

    // Signed out, the store would hold no user anyway. Planting one makes the check for the erased
    // store mean something.
    auth->userBox().write(auth_keys::user, StoreJson{{"userId", 7}});
    std::unique_ptr<PwdResetPage> resetPage = resetPageOf(nav.moves[0]);
    typeTwice(*resetPage, QStringLiteral("new-pass1"), QStringLiteral("new-pass1"));
    resetPage->confirmButton()->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return delayToLogin == 1; }));
    // The body is compared as a whole string, so the order of the members counts, and the unused
    // phone parts go out as null instead of being left out.
    EXPECT_EQ(lastBody("official/user/retrieve/password"), R"({"countryCode":null,"email":"a@b.co","telephone":null,"password":")" +
                                                               PwdResetLogic::encodeKey(QStringLiteral("new-pass1")).toStdString() +
                                                               R"(","version":"202305"})");
    EXPECT_TRUE(toastShows(QStringLiteral("Password changed successfully"))) << lastToastText().toStdString();
    EXPECT_EQ(backToHome, 1);
    EXPECT_TRUE(auth->userBox().read(auth_keys::user).is_null()) << "the store is erased";

    // The old password has to be tried first. After a successful sign-in isLogin() would stay
    // true, and the refusal could no longer be seen.
    EXPECT_FALSE(signsInWith("old-pass1"));
    EXPECT_TRUE(toastShows(QStringLiteral("Wrong password. Try again"))) << lastToastText().toStdString();
    EXPECT_TRUE(signsInWith("new-pass1"));
}

TEST_F(PasswordResetTest, AChangeSignedInByPhoneSignsOut) {
    // Both rounds use the same phone number. Without an e-mail address there is no other step to
    // switch to, and the round ends after the page has been looked at; with one, the change runs
    // to its end.
    for (const bool withEmail : {false, true}) {
        SCOPED_TRACE(withEmail);
        nav.moves.clear();
        signInUser({.email = withEmail ? "a@b.co" : "", .telephone = "5550100", .countryCode = "44", .userName = "Ada", .fileServer = "1"});
        ValidPhoneCodePage codePage;
        settle();
        // Signed in, the account is fixed by the stored user, so neither the number nor the
        // calling code can be edited.
        EXPECT_FALSE(codePage.accountField()->isEnabled());
        EXPECT_FALSE(codePage.picker()->isEnabled());
        // The number turns up only some time after the page is built, so the calling code and the
        // switch button are read after this wait.
        ASSERT_TRUE(iw::test::waitUntil([&] { return codePage.accountField()->text() == QStringLiteral("5550100"); }));
        EXPECT_EQ(codePage.picker()->code(), QStringLiteral("44"));
        EXPECT_EQ(codePage.switchButton()->isVisibleTo(&codePage), withEmail) << "the e-mail step once the record shows one";
        if (!withEmail) continue;
        requestAndType(codePage);
        codePage.confirmButton()->click();
        ASSERT_TRUE(iw::test::waitUntil([&] { return !nav.moves.empty(); }));
        ASSERT_EQ(nav.names(), QStringList{QStringLiteral("push /password/reset?countryCode=44&telephone=5550100")});
        std::unique_ptr<PwdResetPage> resetPage = resetPageOf(nav.moves[0]);
        typeTwice(*resetPage, QStringLiteral("new-pass1"), QStringLiteral("new-pass1"));
        resetPage->confirmButton()->click();
        ASSERT_TRUE(iw::test::waitUntil([&] { return !auth->isLogin(); }));
        // Unlike the signed-out reset, this request names no account; it carries only the encoded
        // password and the version.
        EXPECT_EQ(lastBody("user/password"),
                  R"({"password":")" + PwdResetLogic::encodeKey(QStringLiteral("new-pass1")).toStdString() + R"(","version":"202305"})");
        codePage.resize(393, 560);
        saveScreenshot(codePage, QStringLiteral("valid_phone_code_signed_in.png"));
    }
}

TEST_F(PasswordResetTest, OnThePrivateCloudTheFlowPopsBackToItsSignIn) {
    addUser(cloud, {.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
    // This registration is what sets the test apart from the public reset above; the pages take it
    // as the sign that they run for a private cloud.
    DependencyRegistry::instance().put(std::make_shared<PrivateCloudLogic>());
    {
        ValidEmailCodePage codePage;
        settle();
        EXPECT_EQ(codePage.switchButton(), nullptr) << "no phone step on a private server";
        EXPECT_TRUE(codePage.codeView()->target().isPrivate) << "its code request never switches servers";
    }
    PwdResetPage page(routing::parseRoute(QStringLiteral("/password/reset?email=a%40b.co")));
    typeTwice(page, QStringLiteral("new-pass1"), QStringLiteral("new-pass1"));
    page.confirmButton()->click();
    // Success ends here in a pop with a predicate, which the recorder keeps so that it can be
    // asked about single routes.
    ASSERT_TRUE(iw::test::waitUntil([&] { return static_cast<bool>(nav.popPredicate); }));
    // The controller is gone before the predicate is called, so the answers below must come from
    // the route name alone.
    DependencyRegistry::instance().remove<PrivateCloudLogic>({}, RemoveMode::force);
    // The path has to match as a whole, with or without a query: /login?account=a is a place to
    // stop, while /loginx only begins alike and is passed over.
    for (const char* name : {"/login", "/login?account=a", "/quickLogin", "/quickLogin?account=a"})
        EXPECT_TRUE(nav.popPredicate(QString::fromLatin1(name))) << name;
    for (const char* name : {"/loginx", "/validEmailCode", "/password/reset", "/quickLoginPage"})
        EXPECT_FALSE(nav.popPredicate(QString::fromLatin1(name))) << name;
    // The public reset raises both counters to 1; the private flow must leave them alone, as it
    // returns to its own sign-in page.
    EXPECT_EQ(backToHome, 0);
    EXPECT_EQ(delayToLogin, 0);
}

}  // namespace
}  // namespace iw::assistant::test
