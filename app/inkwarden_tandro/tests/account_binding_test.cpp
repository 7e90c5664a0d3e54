// The phone binding on the adapter dialog's real navigator over the fake cloud: the profile,
// the old phone proved, its page replaced by the new-phone form, and back to the profile.

#include "assistant/model/net/interceptor.h"
#include "assistant/ui/page/user_info/user_info_page.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "assistant/ui/page/valid_code/valid_code_pages.h"
#include "assistant/ui/simple_tile.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "assistant/ui/widget/valid_code_view.h"
#include "adapter/adapter_dialog.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/guarded_context.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "navigation/navigator_ids.h"
#include "shell_fixture.h"
#include "test_support/wait_until.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace iw::test {
namespace {

using namespace fake_cloud;

class AccountBindingTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        links_ = std::make_shared<LinkDeviceStorage>(applicationSupportDir());
        runTask(links_->init());
        DependencyRegistry::instance().put(links_);
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
        HttpManager::_getInstance().setBaseUrl(cloud_.baseUrl());
    }
    void TearDown() override {
        ShellFixture::TearDown();
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
    }
    template <class Page>
    Page* shown() const {
        shell::Navigator* nested = shell::Navigator::withId(shell::kNestedNavigatorId);
        return nested ? qobject_cast<Page*>(nested->currentPage()) : nullptr;
    }
    QStringList nestedHistory() const {
        shell::Navigator* nested = shell::Navigator::withId(shell::kNestedNavigatorId);
        return nested ? nested->history() : QStringList();
    }

    FakeCloud cloud_;
    std::shared_ptr<LinkDeviceStorage> links_;
};

TEST_F(AccountBindingTest, TheOldPhoneThenTheNewOneOnTheAdapterDialog) {
    startApp(true);
    const std::string token = cloud_.withModel([](CloudModel& model) {
        CloudUser& user =
            model.addUser({.email = "a@b.co", .telephone = "5550100", .countryCode = "44", .userName = "Ada", .fileServer = "1"});
        return model.issueToken(user.userId);
    });
    stores_->auth->setToken(QString::fromStdString(token));
    startDetached([]() -> QCoro::Task<> {
        QCoro::Task<QVariant> opening = shell::openAdapter(QStringLiteral("/user/info"));
        co_await std::move(opening);
    }());
    settleUntil([&] { return shown<assistant::UserInfoPage>() && shown<assistant::UserInfoPage>()->logic().userInfo().has_value(); });
    auto* profile = shown<assistant::UserInfoPage>();
    ASSERT_NE(profile, nullptr);
    settle();
    auto* phoneRow = profile->findChild<assistant::SimpleTile*>(QStringLiteral("phoneRow"));
    ASSERT_NE(phoneRow, nullptr);
    QTest::mouseClick(phoneRow, Qt::LeftButton);
    settle();
    auto* old = shown<assistant::ValidOldPhonePage>();
    ASSERT_NE(old, nullptr) << nestedHistory().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(old->accountField()->isEnabled());
    EXPECT_FALSE(old->picker()->isEnabled());
    runTask(old->codeView()->requestCode());
    const std::string code = cloud_.withModel([](CloudModel& model) { return model.sentCodes.back().code; });
    QTest::keyClicks(old->codeView()->field(), QString::fromStdString(code));
    old->confirmButton()->click();
    settleUntil([&] { return shown<assistant::BindingPhonePage>() != nullptr; });
    // The dialog's first route ("/") is the page it was opened at, the profile.
    EXPECT_EQ(nestedHistory(), (QStringList{QStringLiteral("/"), QStringLiteral("/bindingPhone?phone=&countryCode=")}));
    auto* fresh = shown<assistant::BindingPhonePage>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->accountField()->text().isEmpty());
    EXPECT_TRUE(fresh->accountField()->isEnabled());
    EXPECT_TRUE(fresh->picker()->isEnabled());
    shell::Navigator::withId(shell::kNestedNavigatorId)->back();
    settle();
    EXPECT_NE(shown<assistant::UserInfoPage>(), nullptr) << "the old-phone page was replaced";
}

}  // namespace
}  // namespace iw::test
