// The phone and e-mail binding pages on the fake cloud: the old phone proved and its page
// replaced, a new number refused when taken and stored when free, the e-mail's two forms with
// a controller each, and the profile's record after each change.

#include "account_fixture.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "assistant/ui/page/valid_code/binding_email_logic.h"
#include "assistant/ui/page/valid_code/valid_code_pages.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "assistant/common/constants.h"

namespace iw::assistant::test {
namespace {

// Signs in one user, Ada with calling code 44, and keeps the profile controller registered beside
// the pages, so a test can see a change in three places: the request, the cloud's user and the
// profile's record.
class BindingPagesTest : public AccountTest {
public:
    void SetUp() override {
        AccountTest::SetUp();
        userId = signInUser({.email = "a@b.co", .telephone = "5550100", .countryCode = "44", .userName = "Ada", .fileServer = "1"});
        // The controller is registered after the sign-in, because the record it is expected to
        // hold belongs to the signed-in user.
        profile = DependencyRegistry::instance().put(std::make_shared<UserInfoLogic>());
        settle();
        // The tests dereference userInfo() without checking it, so the record has to be there
        // first. A fatal failure in SetUp keeps the test body from running on an empty one.
        ASSERT_TRUE(iw::test::waitUntil([&] { return profile->userInfo().has_value(); }));
    }
    void TearDown() override {
        // Goes before the base's teardown, while the services set up there are still registered.
        // The fixture's own pointer keeps the object itself alive until the fixture is destroyed.
        DependencyRegistry::instance().remove<UserInfoLogic>({}, RemoveMode::force);
        AccountTest::TearDown();
    }
    // Returns a copy made inside the callback, so nothing refers into the model once withModel has
    // returned. The user must exist, as the pointer is dereferenced unchecked.
    CloudUser cloudUser() {
        return cloud.withModel([&](CloudModel& model) { return *model.userById(userId); });
    }

    std::int64_t userId = 0;
    std::shared_ptr<UserInfoLogic> profile;
};

TEST_F(BindingPagesTest, TheOldPhoneIsProvedThenReplacedByAnEmptyNewPhoneForm) {
    ValidOldPhonePage page(QStringLiteral("5550100"), QStringLiteral("44"));
    settle();
    EXPECT_EQ(page.accountField()->text(), QStringLiteral("5550100"));
    EXPECT_FALSE(page.accountField()->isEnabled());
    EXPECT_EQ(page.picker()->code(), QStringLiteral("44"));
    EXPECT_FALSE(page.picker()->isEnabled());
    EXPECT_FALSE(page.confirmButton()->isEnabled()) << "no code asked for yet";
    requestAndType(page);
    EXPECT_TRUE(page.confirmButton()->isEnabled());
    page.confirmButton()->click();
    // The click returns before the cloud has answered, so the move has to be waited for.
    ASSERT_TRUE(iw::test::waitUntil([&] { return !nav.moves.empty(); }));
    // The route carries both arguments empty: the proved number 5550100 and its code 44 are not
    // handed on to the form for the new number.
    ASSERT_EQ(nav.names(), QStringList{QStringLiteral("replace /bindingPhone?phone=&countryCode=")});
    EXPECT_EQ(nav.moves[0].page, &page);
    page.resize(393, 520);
    saveScreenshot(page, QStringLiteral("valid_old_phone.png"));

    // The move is just recorded, so the test builds the next page itself from the route's empty
    // arguments. An empty calling code falls back to the default one, and both inputs are open for
    // editing, unlike on the page before.
    BindingPhonePage next{QString(), QString()};
    settle();
    EXPECT_TRUE(next.accountField()->text().isEmpty());
    EXPECT_TRUE(next.accountField()->isEnabled());
    EXPECT_EQ(next.picker()->code(), defaultCountryCode());
    EXPECT_TRUE(next.picker()->isEnabled());
}

TEST_F(BindingPagesTest, ANewPhoneIsRefusedWhenTakenAndStoredWhenFree) {
    addUser(cloud, {.telephone = "5550199", .countryCode = "1", .userName = "Bob", .fileServer = "1"});
    BindingPhonePage page{QString(), QString()};
    settle();
    page.picker()->setCode(QStringLiteral("1"));
    emit page.picker()->codeChanged(QStringLiteral("1"));
    QTest::keyClicks(page.accountField(), QStringLiteral("5550199"));
    // Requests made so far are counted, so that sentTo looks only at those the refused number
    // causes.
    const std::size_t before = cloud.requests().size();
    runTask(page.codeView()->requestCode());
    EXPECT_TRUE(toastShows(QStringLiteral("This phone number has already been taken!"))) << lastToastText().toStdString();
    // The refusal has to come before a text message is asked for. With no code sent there is no
    // key either, and the page keeps an empty one.
    EXPECT_EQ(sentTo("user/sms/validcode", before), 0);
    EXPECT_TRUE(page.codeView()->codeKey().isEmpty());

    // Typing adds to what the field holds, so without clearing it the two numbers would run
    // together.
    page.accountField()->clear();
    QTest::keyClicks(page.accountField(), QStringLiteral("5550111"));
    requestAndType(page);
    page.confirmButton()->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return profile->userInfo()->telephone == QStringLiteral("5550111"); }));
    EXPECT_EQ(lastBody("user/telephone"), R"({"telephone":"5550111","countryCode":"1"})");
    ASSERT_EQ(nav.names(), QStringList{QStringLiteral("close ")});
    EXPECT_EQ(nav.moves[0].page, &page);
    EXPECT_EQ(profile->userInfo()->countryCode, QStringLiteral("44")) << "the record's calling code is left as it was";
    EXPECT_EQ(cloudUser().telephone, "5550111");
    // The record is written to the box asynchronously, so the last save is awaited before the
    // stored telephone is read.
    runTask(auth->userBox().lastSave().wait());
    EXPECT_EQ(auth->userBox().read(auth_keys::user).value("telephone", ""), "5550111");
}

TEST_F(BindingPagesTest, TheEmailFormsEachHaveTheirController) {
    addUser(cloud, {.email = "taken@b.co", .userName = "Bob", .fileServer = "1"});
    BindingEmailPage current(QStringLiteral("a@b.co"));
    settle();
    EXPECT_EQ(current.accountField()->text(), QStringLiteral("a@b.co"));
    EXPECT_FALSE(current.accountField()->isEnabled());
    requestAndType(current);
    current.confirmButton()->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return !nav.moves.empty(); }));
    ASSERT_EQ(nav.names(), QStringList{QStringLiteral("replace /bindingEmail")});
    EXPECT_FALSE(nav.moves[0].arguments.isValid()) << "the new form has no argument";

    // The navigator builds the new page before the old one goes.
    BindingEmailPage fresh{QString()};
    settle();
    auto& registry = DependencyRegistry::instance();
    // Controllers are registered under the address their page was given, and the new form uses the
    // empty text. Both pages are alive at this point, so both entries must exist and be different
    // objects; with one shared entry the new form would work on the old form's state.
    ASSERT_TRUE(registry.isRegistered<BindingEmailLogic>(QStringLiteral("a@b.co")));
    ASSERT_TRUE(registry.isRegistered<BindingEmailLogic>(QString()));
    EXPECT_NE(registry.find<BindingEmailLogic>(QStringLiteral("a@b.co")), registry.find<BindingEmailLogic>(QString()));
    EXPECT_TRUE(fresh.accountField()->isEnabled());
    EXPECT_TRUE(fresh.accountField()->text().isEmpty());

    QTest::keyClicks(fresh.accountField(), QStringLiteral("taken@b.co"));
    runTask(fresh.codeView()->requestCode());
    EXPECT_TRUE(toastShows(QStringLiteral("This email address has already been taken!"))) << lastToastText().toStdString();
    fresh.accountField()->clear();
    QTest::keyClicks(fresh.accountField(), QStringLiteral("new@b.co"));
    requestAndType(fresh);
    fresh.confirmButton()->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return profile->userInfo()->email == QStringLiteral("new@b.co"); }));
    EXPECT_EQ(lastBody("user/email"), R"({"email":"new@b.co"})");
    // The replace from the first form is still at the front of the list, so the close is looked
    // for at the back.
    EXPECT_EQ(nav.moves.back().kind, QStringLiteral("close"));
    EXPECT_EQ(nav.moves.back().page, &fresh);
    fresh.resize(393, 520);
    saveScreenshot(fresh, QStringLiteral("binding_email_new.png"));
}

}  // namespace
}  // namespace iw::assistant::test
