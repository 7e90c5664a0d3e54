// The code sign-in page on the fake clouds: the button's state, a sign-in with the code from
// the cloud's outbox, a wrong code, the region hint, the way back to the password page and
// private mode with an all-digit account.

#include "assistant/service/service_helper.h"
#include "assistant/ui/page/agreement/user_agreement.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "assistant/ui/page/quick_login/quick_login_logic.h"
#include "assistant/ui/page/quick_login/quick_login_page.h"
#include "assistant/ui/widget/valid_code_view.h"
#include "lib_base/routing/route_entry.h"
#include "sign_in_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace iw::assistant::test {
namespace {

// Owns the page for the whole test: open() hands out a reference into `page`, which TearDown()
// ends. The one account has both an email and a phone number, so the all-digit test signs in as
// the same user.
class QuickLoginTest : public SignInTest {
public:
    void SetUp() override {
        SignInTest::SetUp();
        addUser(cloud, {.email = "a@b.co", .telephone = "2015550123", .countryCode = "1", .userName = "Ada", .fileServer = "1"});
    }
    void TearDown() override {
        // The page goes while the base fixture is still set up; left to the member's destructor,
        // it would outlive SignInTest::TearDown().
        page.reset();
        // Runs after every test, though just the private mode test registers this logic, so no
        // later test finds it in the registry.
        DependencyRegistry::instance().remove<PrivateCloudLogic>({}, RemoveMode::force);
        SignInTest::TearDown();
    }
    // The account is typed once the new page has settled, and the agreement is ticked, so in the
    // tests the code decides whether the login button is enabled.
    QuickLoginPage& open(bool isPrivate = false, const char* account = "a@b.co") {
        page = std::make_unique<QuickLoginPage>(isPrivate, QString());
        settle();
        page->accountField()->setText(QString::fromLatin1(account));
        page->agreement()->tick()->setChecked(true);
        return *page;
    }
    // The body of the last code sign-in the cloud received.
    static std::string signInBody(const FakeCloud& where) {
        // Kept in a local because the reverse iterators point into it. The search runs from the
        // newest request back; with no sign-in sent, "{}" still parses as JSON.
        const std::vector<RecordedRequest> sent = where.requests();
        const auto login = std::find_if(sent.rbegin(), sent.rend(), [](const RecordedRequest& r) { return r.path == "/api/user/sms/login"; });
        return login == sent.rend() ? "{}" : login->body;
    }
    // Needs an earlier requestCode(), as back() on an empty outbox is undefined. The code is
    // returned by value, so it outlives later changes to the model.
    SentCode lastSent(FakeCloud& where) { return where.withModel([](CloudModel& model) { return model.sentCodes.back(); }); }

    std::unique_ptr<QuickLoginPage> page;
};

TEST_F(QuickLoginTest, LogsInWithTheCodeFromTheOutbox) {
    QuickLoginPage& p = open();
    p.codeView()->field()->setText(QStringLiteral("123456"));
    EXPECT_FALSE(p.loginButton()->isEnabled()) << "no code was requested on the page";
    runTask(p.codeView()->requestCode());
    const SentCode sent = lastSent(cloud);
    EXPECT_EQ(sent.account, "a@b.co");
    p.codeView()->field()->setText(QString::fromStdString(sent.code));
    EXPECT_TRUE(p.loginButton()->isEnabled());
    runTask(p.logic().quickLogin());
    EXPECT_TRUE(auth->isLogin());
    EXPECT_EQ(backToHome, 1);
    EXPECT_TRUE(p.logic().validCodeKey().isEmpty());
    EXPECT_TRUE(p.accountField()->text().isEmpty());
    // Success has cleared the key and the account by now, so what was submitted is checked in the
    // request the cloud recorded.
    const Json body = Json::parse(signInBody(cloud));
    EXPECT_EQ(body["validCode"], sent.code);
    EXPECT_EQ(body["validCodeKey"], sent.key);
    EXPECT_EQ(body["email"], "a@b.co");
    EXPECT_TRUE(body["telephone"].is_null());
}

TEST_F(QuickLoginTest, AWrongCodeIsRefused) {
    QuickLoginPage& p = open();
    runTask(p.codeView()->requestCode());
    // Relies on the cloud having sent a code other than this one.
    p.codeView()->field()->setText(QStringLiteral("000000"));
    runTask(p.logic().quickLogin());
    EXPECT_EQ(lastToastText(), QStringLiteral("Invalidverificationcode.Pleaseenteragain."));
    EXPECT_FALSE(auth->isLogin());
    EXPECT_EQ(p.codeView()->field()->text(), QStringLiteral("000000"));
}

TEST_F(QuickLoginTest, TheInternationalHintSendsTheSameCodeOnceMore) {
    // The same email has to exist on both clouds, as the second one completes the sign-in.
    addUser(cn, {.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
    HttpManager::_getInstance().setBaseUrl(cn.baseUrl());
    QuickLoginPage& p = open();
    HttpManager::_getInstance().setBaseUrl(cn.baseUrl());
    runTask(p.codeView()->requestCode());
    const SentCode sent = lastSent(cn);
    // The code was issued by cn, so it is copied into the other outbox; otherwise the second cloud
    // would know neither the code nor its key.
    cloud.withModel([&](CloudModel& model) { model.sentCodes.push_back(sent); return 0; });
    cn.setFault("POST", "user/sms/login", {.body = R"({"success":false,"errorCode":"E0114"})"});
    p.codeView()->field()->setText(QString::fromStdString(sent.code));
    const std::size_t before = cloud.requests().size();
    runTask(p.logic().quickLogin());
    EXPECT_TRUE(auth->isLogin());
    const std::vector<RecordedRequest> there = sentSince(cloud, before);
    ASSERT_FALSE(there.empty());
    EXPECT_EQ(there[0].path, "/api/user/sms/login");
    // Equal bodies mean that the code and its key are reused, not requested again; cn's last
    // request is the refused sign-in.
    EXPECT_EQ(there[0].body, cn.requests().back().body);
    EXPECT_EQ(auth->lastLoginUrl(), cloud.baseUrl());
}

TEST_F(QuickLoginTest, ThePasswordPageGetsTheAccountNotTheCode) {
    RecordedNavigation navigation;
    QuickLoginPage& p = open();
    // Typed so that the route check has something to catch: the whole parameter map is compared,
    // and a code in it would fail the test.
    p.codeView()->field()->setText(QStringLiteral("123456"));
    p.passwordLoginButton()->click();
    ASSERT_EQ(navigation.record.replaces.size(), 1u);
    const routing::RouteSettings route = routing::parseRoute(navigation.record.replaces[0].name);
    EXPECT_EQ(route.path, QStringLiteral("/login"));
    EXPECT_EQ(route.parameters, (routing::RouteParameters{{QStringLiteral("account"), QStringLiteral("a@b.co")}}));
}

TEST_F(QuickLoginTest, PrivateDigitsAreAPhoneWithTheDefaultCallingCode) {
    DependencyRegistry::instance().put(std::make_shared<PrivateCloudLogic>());
    HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
    QuickLoginPage& p = open(true, "2015550123");
    EXPECT_TRUE(p.logic().isPrivate());
    runTask(p.codeView()->requestCode());
    const std::vector<RecordedRequest> sent = cloud.requests();
    EXPECT_EQ(sent.back().path, "/api/user/sms/validcode");
    // The test types no calling code, so the "1" is the page's default; the same value must come
    // back as countryCode in the sign-in body.
    EXPECT_EQ(Json::parse(sent.back().body)["nationcode"], "1");
    p.codeView()->field()->setText(QString::fromStdString(lastSent(cloud).code));
    runTask(p.logic().quickLogin());
    EXPECT_TRUE(auth->isLogin());
    const Json body = Json::parse(signInBody(cloud));
    EXPECT_EQ(body["telephone"], "2015550123");
    EXPECT_EQ(body["countryCode"], "1");
}

}  // namespace
}  // namespace iw::assistant::test
