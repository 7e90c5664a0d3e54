// The password sign-in on the fake clouds: the requests it sends, what it stores, its checks and
// refusals, the region switch and a page closed during the sign-in.

#include "assistant/common/string_utils.h"
#include "assistant/service/service_helper.h"
#include "assistant/ui/page/login/new_login_logic.h"
#include "assistant/ui/page/login/new_login_page.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/server_addresses.h"
#include "sign_in_fixture.h"
#include "test_support/wait_until.h"

#include <QLineEdit>

namespace iw::assistant::test {
namespace {

// Runs the sign-in controller against two public fake clouds, cloud and cn, and reads the outcome
// from their requests, the stores and the last toast. A sign-in fetches a random code, sends a
// digest made with it, asks for the bind status and the user record with the new token, and then
// stores the user followed by the token. A refusal on the way leaves both stores empty.
// Controllers live in a shared registry under a tag, so each has to be removed before the next one
// opens.
class PasswordSignInTest : public SignInTest {
public:
    // isPrivate decides both the controller's mode and its tag, so a public and a private
    // controller can be registered side by side.
    std::shared_ptr<NewLoginLogic> openLogic(bool isPrivate = false) {
        auto logic = DependencyRegistry::instance().put(std::make_shared<NewLoginLogic>(isPrivate), {.tag = NewLoginPage::tagOf(isPrivate)});
        settle();
        return logic;
    }
    void TearDown() override {
        // Both tags are cleared whichever the test used, and before the base fixture takes down
        // its own state.
        for (const char* tag : {"Public", "Private"}) DependencyRegistry::instance().remove<NewLoginLogic>(QString::fromLatin1(tag), RemoveMode::force);
        SignInTest::TearDown();
    }
    static void fill(NewLoginLogic& logic, const char* account, const char* password, bool agreed = true) {
        logic.setAccount(QString::fromUtf8(account));
        logic.setPassword(QString::fromUtf8(password));
        logic.agreed.setValue(agreed);
    }
    // The cloud keeps the MD5 of the password, so pw-1 signs in. The file server is set because an
    // account without one is sent to the server choice.
    static CloudUser ada() { return {.email = "a@b.co", .userName = "Ada", .fileServer = "1", .passwordMd5 = md5Hex("pw-1")}; }
};

TEST_F(PasswordSignInTest, SignsInAndStoresUserThenToken) {
    const std::int64_t userId = addUser(cloud, ada());
    // The listeners note the order of the writes: whoever reacts to the token must already find
    // the user in the store.
    QStringList written;
    auth->listenKey(auth_keys::user, [&](const StoreJson&) { written << QStringLiteral("user"); });
    auth->listenKey(auth_keys::token, [&](const StoreJson&) { written << QStringLiteral("token"); });
    auto logic = openLogic();
    EXPECT_EQ(logic->countryCode(), QStringLiteral("1"));
    fill(*logic, "a@b.co", "pw-1");
    runTask(logic->login());

    EXPECT_EQ(paths(cloud), (std::vector<std::string>{"official/user/query/random/code", "official/user/account/login/new",
                                                      "equipment/bind/status", "user/query"}));
    const std::vector<RecordedRequest> sent = cloud.requests();
    // The controller holds the calling code 1, yet an e-mail account sends countryCode as null.
    EXPECT_EQ(sent[0].body, R"({"account":"a@b.co","countryCode":null})");
    EXPECT_TRUE(cloud.withModel([](CloudModel& model) { return model.randomCodes.empty(); })) << "the random code is used up";
    const std::string token = auth->token()->toStdString();
    EXPECT_FALSE(token.empty());
    // These are the bind status and the user query. The token is stored only after the user
    // record, so at this point it has to be handed to the requests directly and cannot come from
    // the store.
    for (int k : {2, 3}) EXPECT_EQ(sent[k].header("x-access-token"), token) << k;
    EXPECT_EQ(written, (QStringList{QStringLiteral("user"), QStringLiteral("token")}));
    EXPECT_EQ(service_helper::userId(), userId);
    EXPECT_EQ(auth->bindValue(), BindStatus::bind);
    // Success empties the form; after a refusal the fields are kept.
    EXPECT_TRUE(logic->account().isEmpty());
    EXPECT_TRUE(logic->password().isEmpty());
    EXPECT_FALSE(logic->agreed.value());
    EXPECT_EQ(auth->lastLoginUrl(), cloud.baseUrl());
    EXPECT_EQ(settings->urlIndex(), QStringLiteral("prodComUrl"));
    EXPECT_EQ(backToHome, 1);
}

TEST_F(PasswordSignInTest, TheSignInBodyByteForByte) {
    addUser(cloud, ada());
    auto logic = openLogic();
    fill(*logic, "a@b.co", "pw-1");
    // The random code the cloud will hand out next, to compute the digest beside it.
    const std::string nextCode = cloud.withModel([](CloudModel& model) { return "rc-" + std::to_string(model.nextId); });
    runTask(logic->login());
    const std::vector<RecordedRequest> sent = cloud.requests();
    // The login request is read by its index below, so the test has to stop if it never went out.
    ASSERT_GE(sent.size(), 2u);
    // The digest is the SHA-256 of the password's hex MD5 with the random code appended. Computing
    // it here as well checks passwordDigest() against a second calculation.
    const std::string digest = sha256Hex(md5Hex("pw-1") + nextCode);
    EXPECT_EQ(NewLoginLogic::passwordDigest(QStringLiteral("pw-1"), QString::fromStdString(nextCode)).toStdString(), digest);
    // The comparison covers the order of the members and the nulls that are sent along. An e-mail
    // account goes out as loginMethod 2, a phone number as 1. The timestamp is a constant, so the
    // clock must stand still.
    EXPECT_EQ(sent[1].body, R"({"account":"a@b.co","equipment":2,"loginMethod":2,"password":")" + digest +
                                R"(","countryCode":null,"equipmentNo":null,"timestamp":1709629621000,"browser":null,"language":"EN","devices":"WINDOWS"})");
}

TEST_F(PasswordSignInTest, FormChecksSendNothing) {
    struct Row {
        const char* name;
        bool isPrivate;
        const char* account;
        bool agreed;
        const char* toast;  // empty: the sign-in went out
    } rows[] = {
        {"phone_with_calling_code", false, "13800138000", true, ""},
        {"digit_groups_are_no_phone", false, "138 0013 8000", true, "Pleaseenteravalidphonenumber."},
        {"private_digits_are_an_address", true, "13800138000", true, "Pleaseenteravalidemailaddress."},
        {"bad_address", false, "a@b", true, "Pleaseenteravalidemailaddress."},
        {"tick_missing", false, "a@b.co", false, "PleasereadandagreetotheUserAgreementandPrivacyPolicy."},
    };
    addUser(cloud, {.telephone = "13800138000", .countryCode = "86", .userName = "Bo", .fileServer = "1", .passwordMd5 = md5Hex("pw-1")});
    // The same eleven digits are a phone number on the public page and a bad address on the
    // private one. Split by spaces they are still judged as a phone number, but refused. The last
    // row has a valid address and fails on the missing tick alone. The toasts are written without
    // spaces because lastToastText() removes them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = cloud.requests().size();
        ui::EasyFloat::instance().dismiss();
        auto logic = openLogic(row.isPrivate);
        // Each row gets a new controller, so the calling code is set again every time; it matters
        // to the row that signs in by phone.
        logic->setCountryCode(QStringLiteral("86"));
        fill(*logic, row.account, "pw-1", row.agreed);
        runTask(logic->login());
        EXPECT_EQ(lastToastText(), QString::fromUtf8(row.toast));
        const std::vector<RecordedRequest> sent = sentSince(cloud, before);
        if (*row.toast) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_GE(sent.size(), 2u);
            // Index 0 is the request for the random code, index 1 the login itself.
            const Json body = Json::parse(sent[1].body);
            EXPECT_EQ(body["loginMethod"], 1);
            EXPECT_EQ(body["countryCode"], "86");
            EXPECT_TRUE(auth->isLogin());
            // The next rows have to start without a session.
            runTask(auth->logout().wait());
        }
        // The next row registers its controller under the same tag, so this one must go now and
        // not in TearDown().
        DependencyRegistry::instance().remove<NewLoginLogic>(NewLoginPage::tagOf(row.isPrivate), RemoveMode::force);
    }
}

TEST_F(PasswordSignInTest, RefusalsAndUnboundAccountsStoreNoToken) {
    struct Row {
        const char* name;
        const char* bindValue;
        bool withUserId;
        const char* password;
        std::optional<Fault> bindFault;
        const char* toast;
        BindStatus stored;
    } rows[] = {
        {"wrong_password", "B", true, "pw-2", std::nullopt, "Wrongpassword.Tryagain", BindStatus::bind},
        {"unlinked", "U", true, "pw-1", std::nullopt,
         "YourInkwardenhasbeenunlinkedfromyouraccount.Todownloadyourfiles,pleasevisitInkwardenCloud.", BindStatus::unbind},
        {"never_bound", "N", true, "pw-1", std::nullopt, "PleaselogintoyourInkwarden", BindStatus::none},
        {"user_without_id", "B", false, "pw-1", std::nullopt, "userinfoerror", BindStatus::bind},
    };
    // The wrong password ends the sign-in at the login. The unlinked and never bound accounts pass
    // it and are turned away by their bind value, and the last row fails on a user record without
    // an id.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui::EasyFloat::instance().dismiss();
        // Each row adds the same address again with another bind value, so the user of the row
        // before has to go.
        cloud.withModel([](CloudModel& model) { model.users.clear(); return 0; });
        CloudUser user = ada();
        user.bindValue = row.bindValue;
        addUser(cloud, user);
        if (!row.withUserId)
            cloud.setFault("POST", "user/query", {.body = R"({"success":true,"voT":{"userName":"Ada","fileServer":"1"}})"});
        // Starting from bind makes the stored value telling: U must change it to unbind and N to
        // none, while a refused password leaves it as it was.
        runTask(auth->setBindValue(BindStatus::bind).wait());
        auto logic = openLogic();
        fill(*logic, "a@b.co", row.password);
        runTask(logic->login());
        EXPECT_EQ(lastToastText(), QString::fromUtf8(row.toast));
        // A token without a user, or the reverse, would be half a sign-in, so neither may be left
        // behind.
        EXPECT_FALSE(auth->isLogin());
        EXPECT_FALSE(service_helper::userInfo().has_value());
        EXPECT_EQ(auth->bindValue(), row.stored);
        EXPECT_EQ(logic->account(), QStringLiteral("a@b.co")) << "fields kept";
        EXPECT_EQ(logic->password(), QString::fromUtf8(row.password));
        EXPECT_TRUE(logic->agreed.value());
        EXPECT_EQ(backToHome, 0);
        DependencyRegistry::instance().remove<NewLoginLogic>(QStringLiteral("Public"), RemoveMode::force);
    }
}

TEST_F(PasswordSignInTest, ABindAnswerWithoutValueCountsAsBound) {
    addUser(cloud, ada());
    // The answer reports success but has no bind value in it. The sign-in must go on as for a
    // bound account.
    cloud.setFault("POST", "equipment/bind/status", {.body = R"({"success":true,"voT":{}})"});
    auto logic = openLogic();
    fill(*logic, "a@b.co", "pw-1");
    runTask(logic->login());
    EXPECT_TRUE(auth->isLogin());
    EXPECT_EQ(auth->bindValue(), BindStatus::bind);
}

TEST_F(PasswordSignInTest, NoFileServerHandsOverToTheServerChoice) {
    // The recorder has to be in place before the sign-in, which pushes a page instead of
    // finishing.
    RecordedNavigation navigation;
    CloudUser user = ada();
    // Without a file server the login itself succeeds, but the account is not ready for use until
    // a server has been picked.
    user.fileServer.clear();
    const std::int64_t userId = addUser(cloud, user);
    auto logic = openLogic();
    fill(*logic, "a@b.co", "pw-1");
    runTask(logic->login());
    ASSERT_EQ(navigation.record.pagePushes.size(), 1u);
    EXPECT_EQ(navigation.record.pagePushes[0].name, QStringLiteral("/selectServer"));
    // Nothing is in the stores yet, so the user and the token travel in the route's argument for
    // the next page to go on with.
    const LoginEndData end = navigation.record.pagePushes[0].arguments.value<LoginEndData>();
    EXPECT_EQ(end.status, LoginStatus::unSelectServer);
    EXPECT_EQ(end.user->userId, userId);
    EXPECT_FALSE(end.token.value_or(QString()).isEmpty());
    EXPECT_FALSE(auth->isLogin());
    EXPECT_FALSE(service_helper::userInfo().has_value());
    EXPECT_EQ(backToHome, 0);
}

TEST_F(PasswordSignInTest, PrivateCloudStoresItsRoot) {
    // A cloud of its own plays the private server, so a request that strays to the public one
    // shows up in the check below.
    FakeCloud own;
    addUser(own, ada());
    DependencyRegistry::instance().put(std::make_shared<PrivateCloudLogic>());
    const QString root = QString::fromStdString(own.origin());
    // Requests go to the root with /api/ appended, while the settings are expected to keep the
    // bare root.
    HttpManager::_getInstance().setBaseUrl(root + QStringLiteral("/api/"));
    // The address waits here during the sign-in and is expected in the settings once that has
    // worked.
    pendingPrivateCloudUrl() = root;
    auto logic = openLogic(true);
    fill(*logic, "a@b.co", "pw-1");
    runTask(logic->login());
    EXPECT_TRUE(auth->isLogin());
    EXPECT_EQ(settings->privateCloudUrl(), root);
    EXPECT_TRUE(F::isPrivate());
    EXPECT_TRUE(cloud.requests().empty());
    // The controller, the stored address and the pending one are all shared state; left in place
    // they would turn later tests private.
    DependencyRegistry::instance().remove<PrivateCloudLogic>({}, RemoveMode::force);
    runTask(settings->setPrivateCloudUrl(std::nullopt).wait());
    pendingPrivateCloudUrl().reset();
}

TEST_F(PasswordSignInTest, RegionSwitchRepeatsOnceOnTheOtherCloud) {
    struct Row {
        const char* name;
        bool isPrivate;
        const char* firstCode;
        const char* secondCode;  // empty: the second cloud signs in
        bool signedIn;
    } rows[] = {
        {"mainland_hint_switches", false, "E0116", "", true},
        {"second_hint_is_a_refusal", false, "E0116", "E0114", false},
        {"private_never_switches", true, "E0114", "", false},
    };
    // The first row is refused on cloud and signs in on cn. In the second row cn refuses with a
    // switching code too, which must count as a plain refusal, or the two clouds would send the
    // sign-in back and forth. In private mode the code leads nowhere else.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = cn.requests().size();
        // The first row ends on the other cloud; clearing the choice lets every row start from the
        // same state.
        runTask(settings->setUrlIndex(std::nullopt).wait());
        // Both clouds know the user with the right password, so a refusal can only come from the
        // answers set below.
        for (FakeCloud* where : {&cloud, &cn}) where->withModel([](CloudModel& model) { model.users.clear(); return 0; });
        addUser(cloud, ada());
        addUser(cn, ada());
        const std::string refusal = std::string(R"({"success":false,"errorCode":")") + row.firstCode + R"("})";
        cloud.setFault("POST", "official/user/account/login/new", {.body = refusal});
        if (*row.secondCode)
            cn.setFault("POST", "official/user/account/login/new",
                        {.body = std::string(R"({"success":false,"errorCode":")") + row.secondCode + R"("})"});
        if (row.isPrivate) DependencyRegistry::instance().put(std::make_shared<PrivateCloudLogic>());
        auto logic = openLogic(row.isPrivate);
        // The starting cloud is fixed just before the sign-in, since the row before may have left
        // the base on the other one.
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        fill(*logic, "a@b.co", "pw-1");
        runTask(logic->login());
        EXPECT_EQ(auth->isLogin(), row.signedIn);
        const std::vector<std::string> second = paths(cn, before);
        if (row.isPrivate) {
            EXPECT_TRUE(second.empty());
            EXPECT_EQ(base(), cloud.baseUrl());
        } else {
            ASSERT_GE(second.size(), 2u);
            // The whole sequence is repeated, not just the login: the digest contains the random
            // code, and a code from the first cloud is of no use on the second.
            EXPECT_EQ(second[0], "official/user/query/random/code");
            EXPECT_EQ(second[1], "official/user/account/login/new");
            EXPECT_EQ(base(), F::publicBaseUrl());
            // The base stays on the second cloud even when that one refuses as well.
            EXPECT_EQ(base(), cn.baseUrl());
        }
        if (row.signedIn) {
            EXPECT_EQ(auth->lastLoginUrl(), cn.baseUrl());
        }
        runTask(auth->logout().wait());
        DependencyRegistry::instance().remove<PrivateCloudLogic>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<NewLoginLogic>(NewLoginPage::tagOf(row.isPrivate), RemoveMode::force);
    }
}

TEST_F(PasswordSignInTest, AfterAPlainRefusalTheBaseIsThePublicOne) {
    addUser(cloud, ada());
    auto logic = openLogic();
    // A wrong password gives no hint of another region, so the sign-in must neither try the second
    // cloud nor leave the base anywhere but on the public address.
    HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
    fill(*logic, "a@b.co", "pw-wrong");
    runTask(logic->login());
    EXPECT_EQ(base(), F::publicBaseUrl());
    EXPECT_TRUE(cn.requests().empty());
}

TEST_F(PasswordSignInTest, ClosingThePageCancelsTheStalledSignIn) {
    addUser(cloud, ada());
    // The cloud takes the login request and holds back its answer, which leaves time to close the
    // page in the middle of the sign-in.
    cloud.setFault("POST", "official/user/account/login/new", {.stall = true});
    auto page = std::make_unique<NewLoginPage>(false, QString());
    NewLoginLogic& logic = page->logic();
    settle();
    fill(logic, "a@b.co", "pw-1");
    bool done = false;
    // The lambda captures nothing and takes pointers instead. Parameters are copied into the
    // coroutine's frame, whereas captures would live in the lambda object, which is gone after
    // this statement while the coroutine still runs.
    startDetached([](NewLoginLogic* l, bool* finished) -> QCoro::Task<> {
        co_await l->login();
        *finished = true;
    }(&logic, &done));
    // Closing earlier could hit the sign-in before its login request is out, which would test
    // something else.
    ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 1; }));
    page.reset();
    // The answer is still held back here, so only closing the page can have ended the sign-in.
    // That is why the cloud lets go of it afterwards. The wait also keeps done alive until the
    // coroutine has written to it.
    ASSERT_TRUE(iw::test::waitUntil([&] { return done; }));
    cloud.releaseStalled();
    EXPECT_FALSE(auth->isLogin());
    EXPECT_FALSE(service_helper::userInfo().has_value());
    EXPECT_TRUE(lastToastText().isEmpty()) << "a cancellation shows nothing";
}

}  // namespace
}  // namespace iw::assistant::test
