// The server selection against the fake cloud: the list, the choice and the two ways it ends.

#include "assistant/ui/page/select_server/select_server_logic.h"
#include "assistant/ui/page/select_server/select_server_page.h"
#include "assistant/service/service_helper.h"
#include "cloud_fixture.h"
#include "lib_base/flavor.h"
#include "lib_base/settings_service.h"
#include "page_fixture.h"
#include "test_support/wait_until.h"

#include <QPushButton>
#include <QRadioButton>

namespace iw::assistant::test {
namespace {

using iw::test::RecordedRequest;
using iw::test::waitUntil;

// Takes the server selection from the list request through the chosen row to the update request,
// and checks how it ends. A page made with a LoginEndData works for a user not yet stored on the
// client: confirming stores user and token and goes home. A page made without arguments works for
// the signed-in user and closes with true. The list loads by itself once the page exists, so the
// tests wait for rows or for the loading flag before they click. `backToHome`, the recorded closes
// and the token in `auth` tell the two ends apart.
class SelectServerTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        // The flavour goes out as "domain" in the list request, so it is fixed here and released
        // again in TearDown.
        setFlavor(Flavor::com);
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        // The toast holder is one instance for the whole process, so a toast left by another test
        // is removed before this one looks at the last text.
        ui::EasyFloat::instance().dismiss();
        cloud.withModel([](CloudModel& m) {
            // The second value is the text of the row, the third is what the choice sends as
            // "fileServer".
            m.fileServers = {{"1", "Asia (Tokyo)", "s1", "en", "1"}, {"2", "Europe (Frankfurt)", "s2", "en", "2"}};
        });
    }
    void TearDown() override {
        ui::EasyFloat::instance().dismiss();
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        setFlavor(std::nullopt);
        CloudTest::TearDown();
    }
    // A sign-in result for a user the cloud knows, its token not stored on the client.
    LoginEndData loginEnd() {
        LoginEndData data;
        data.status = LoginStatus::unSelectServer;
        // `user` refers into the cloud's model, so only the id and the token leave the lambda,
        // both as values.
        const auto [userId, token] = cloud.withModel([](CloudModel& m) {
            CloudUser& user = m.addUser({.email = "s@b.c", .userName = "Sel"});
            return std::make_pair(user.userId, m.issueToken(user.userId));
        });
        UserInfoEntity user;
        user.userId = userId;
        data.user = user;
        data.token = QString::fromStdString(token);
        return data;
    }
    std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& r : cloud.requests())
            if (r.path == "/api/" + path) found.push_back(r);
        return found;
    }

    std::shared_ptr<SettingsService> settings;
};

TEST_F(SelectServerTest, FromTheSignInTheChoiceStoresUserThenTokenAndGoesHome) {
    const LoginEndData data = loginEnd();
    SelectServerPage page(QVariant::fromValue(data));
    page.resize(393, 720);
    page.show();
    // The rows alone are not enough: the page must also have stopped showing its loading state
    // before it is clicked.
    ASSERT_TRUE(waitUntil([&] { return page.serverRows().size() == 2 && !page.showsLoading(); }));

    const auto lists = requestsTo("user/file/server/list");
    ASSERT_EQ(lists.size(), 1u);
    // Compared as raw text, so the order of the keys counts here.
    EXPECT_EQ(lists[0].body, R"({"domain":"com","language":"en"})");
    // No token is stored yet, so the request has to carry the one from the LoginEndData.
    EXPECT_EQ(lists[0].header("x-access-token"), data.token->toStdString());
    EXPECT_EQ(page.serverRows()[0]->text(), QStringLiteral("Asia (Tokyo)"));
    EXPECT_EQ(page.serverRows()[1]->text(), QStringLiteral("Europe (Frankfurt)"));
    // With a list but no choice there is nothing to send, so Next waits for a click on a row.
    EXPECT_FALSE(page.nextButton()->isEnabled());

    page.serverRows()[0]->click();
    EXPECT_EQ(page.logic()->selectedServer(), QStringLiteral("s1"));
    EXPECT_TRUE(page.serverRows()[0]->isChecked());
    EXPECT_FALSE(page.serverRows()[1]->isChecked());
    EXPECT_TRUE(page.nextButton()->isEnabled());
    saveScreenshot(page, QStringLiteral("select_server.png"));

    page.nextButton()->click();
    ASSERT_TRUE(waitUntil([&] { return backToHome == 1; }));
    const auto updates = requestsTo("user/update/server");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].body, R"({"fileServer":"s1"})");
    EXPECT_EQ(service_helper::userInfo().value().userId, data.user->userId);
    EXPECT_EQ(auth->token(), data.token);
    EXPECT_TRUE(page.logic()->loading.value()) << "the flag stays set while the page goes away";
}

TEST_F(SelectServerTest, ARefusedListOrAnItemWithoutServerKeepsNextDisabled) {
    // The request itself succeeds and the refusal is in the body, so this takes the error-code
    // path: the toast shows E0503 with its text.
    cloud.setFault("POST", "user/file/server/list", {.body = R"({"success":false,"errorCode":"E0503"})"});
    {
        SelectServerPage page(QVariant::fromValue(loginEnd()));
        // Both halves are needed: a recorded request may still be waiting for its answer, and a
        // lowered flag does not prove that a request went out.
        ASSERT_TRUE(waitUntil([&] { return !requestsTo("user/file/server/list").empty() && !page.logic()->loading.value(); }));
        EXPECT_EQ(lastToastText(), plain(QStringLiteral("ErrorCode: E0503, Device doesn't match user")));
        EXPECT_TRUE(page.logic()->serverList().empty());
        EXPECT_FALSE(page.nextButton()->isEnabled());
    }
    // The item has an id and a description but no "fileServer". It still becomes a row, and
    // clicking it selects an empty server, which must not count as a choice.
    cloud.setFault("POST", "user/file/server/list", {.body = R"({"success":true,"fileServerList":[{"id":"9","description":"Nowhere"}]})"});
    SelectServerPage page(QVariant::fromValue(loginEnd()));
    ASSERT_TRUE(waitUntil([&] { return page.serverRows().size() == 1; }));
    page.serverRows()[0]->click();
    EXPECT_EQ(page.logic()->selectedServer(), QString());
    EXPECT_FALSE(page.nextButton()->isEnabled());
    // Called directly, because the disabled button would not let a click through: the confirm step
    // has to refuse an empty server on its own.
    page._onConfirm();
    // Gives a wrongly queued request a chance to go out before its absence is checked.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(requestsTo("user/update/server").empty());
}

TEST_F(SelectServerTest, ForASignedInUserTheChoiceClosesThePageWithTrue) {
    // Created before the page, so that the close is recorded together with the page and its
    // result.
    RecordedNavigation navigation;
    signIn();
    SelectServerPage page;
    ASSERT_TRUE(waitUntil([&] { return page.serverRows().size() == 2; }));
    page.serverRows()[1]->click();
    page.nextButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !navigation.record.closes.empty(); }));
    EXPECT_EQ(navigation.record.closes[0].first, &page);
    EXPECT_EQ(navigation.record.closes[0].second, QVariant(true));
    EXPECT_EQ(requestsTo("user/update/server").at(0).body, R"({"fileServer":"s2"})");
    EXPECT_EQ(backToHome, 0);
}

TEST_F(SelectServerTest, ClosingWhileTheChoiceIsStoredCancelsItAndTheLateAnswerChangesNothing) {
    // The cloud holds back the answer, so the update is still under way when the page is
    // destroyed.
    cloud.setFault("POST", "user/update/server", {.stall = true});
    std::shared_ptr<SelectServerLogic> logic;
    {
        SelectServerPage page(QVariant::fromValue(loginEnd()));
        ASSERT_TRUE(waitUntil([&] { return page.serverRows().size() == 2; }));
        page.serverRows()[0]->click();
        page.nextButton()->click();
        ASSERT_TRUE(waitUntil([&] { return cloud.stalledCount() == 1; }));
        // Keeps the logic alive beyond its page, so its cancel token can still be read. The
        // registry must have let go of it all the same.
        logic = page.logic();
    }
    EXPECT_TRUE(logic->cancelToken().isCancelled());
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<SelectServerLogic>());
    // The answer is released only after the cancellation. Had it still been acted on, the token
    // would be stored and the way home taken within these turns of the loop.
    cloud.releaseStalled();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(backToHome, 0);
    EXPECT_FALSE(auth->token().has_value());
    EXPECT_EQ(lastToastText(), QString()) << "a cancellation has no text to show";
}

}  // namespace
}  // namespace iw::assistant::test
