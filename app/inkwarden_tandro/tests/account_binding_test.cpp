// The account pages on the adapter dialog's real navigator over the fake cloud: the phone
// binding (the old phone proved, its page replaced by the new-phone form, back to the
// profile) and the avatar change from the settings header to the uploaded picture shown.

#include "assistant/model/net/interceptor.h"
#include "assistant/ui/page/picture_clip/crop_editor.h"
#include "assistant/ui/page/picture_clip/picture_clip_page.h"
#include "assistant/ui/page/settings/settings_page.h"
#include "assistant/ui/page/settings/user_avatar.h"
#include "assistant/ui/page/user_info/photo_picker.h"
#include "assistant/ui/page/user_info/photo_sheet.h"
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
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace iw::test {
namespace {

using namespace fake_cloud;

// Points the app's HTTP client at a fake cloud that belongs to the fixture, so each test starts
// with its own accounts, codes and stored objects. The tests drive real pages by mouse and
// keyboard and read the outcome from the nested navigator or from the cloud's model.
class AccountBindingTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        links_ = std::make_shared<LinkDeviceStorage>(applicationSupportDir());
        // Initialised to the end before it is registered, so nobody can look up a half-ready
        // storage.
        runTask(links_->init());
        DependencyRegistry::instance().put(links_);
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
        HttpManager::_getInstance().setBaseUrl(cloud_.baseUrl());
    }
    void TearDown() override {
        ShellFixture::TearDown();
        // The registry is a process-wide instance, so what SetUp put there has to be taken out
        // again for the next test.
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
    }
    // Null both when the dialog's navigator does not exist yet and when another type of page is
    // current, so it can be polled while pages change.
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

// Proves the old phone by code, then checks that the new-phone form took the old page's place in
// the history.
TEST_F(AccountBindingTest, TheOldPhoneThenTheNewOneOnTheAdapterDialog) {
    startApp(true);
    const std::string token = cloud_.withModel([](CloudModel& model) {
        CloudUser& user =
            model.addUser({.email = "a@b.co", .telephone = "5550100", .countryCode = "44", .userName = "Ada", .fileServer = "1"});
        return model.issueToken(user.userId);
    });
    stores_->auth->setToken(QString::fromStdString(token));
    // Detached, so the test goes on to drive the dialog instead of waiting for the opening's
    // result. The lambda captures nothing: it is a temporary that is gone after this statement,
    // while its coroutine may still be suspended.
    startDetached([]() -> QCoro::Task<> {
        QCoro::Task<QVariant> opening = shell::openAdapter(QStringLiteral("/user/info"));
        co_await std::move(opening);
    }());
    // Waits for the loaded profile as well as the page, since the page can be current before its
    // data has arrived.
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
    // This step proves the phone already bound, so neither the number nor the country may be
    // edited.
    EXPECT_FALSE(old->accountField()->isEnabled());
    EXPECT_FALSE(old->picker()->isEnabled());
    // Run to its end first, because the next line takes the last code the cloud has sent and needs
    // one to exist.
    runTask(old->codeView()->requestCode());
    const std::string code = cloud_.withModel([](CloudModel& model) { return model.sentCodes.back().code; });
    QTest::keyClicks(old->codeView()->field(), QString::fromStdString(code));
    old->confirmButton()->click();
    settleUntil([&] { return shown<assistant::BindingPhonePage>() != nullptr; });
    // The dialog's first route ("/") is the page it was opened at, the profile.
    EXPECT_EQ(nestedHistory(), (QStringList{QStringLiteral("/"), QStringLiteral("/bindingPhone?phone=&countryCode=")}));
    // The route carries an empty phone and countryCode, so the form starts blank and, unlike the
    // old-phone page, can be edited.
    auto* fresh = shown<assistant::BindingPhonePage>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->accountField()->text().isEmpty());
    EXPECT_TRUE(fresh->accountField()->isEnabled());
    EXPECT_TRUE(fresh->picker()->isEnabled());
    // One step back reaches the profile only because the form replaced the old-phone page; had it
    // been pushed on top, that page would show here.
    shell::Navigator::withId(shell::kNestedNavigatorId)->back();
    settle();
    EXPECT_NE(shown<assistant::UserInfoPage>(), nullptr) << "the old-phone page was replaced";
}

// Stands in for the photo picker and returns a preset path, so no file dialog opens in the test.
struct HandingPicker final : assistant::PhotoPicker {
    QString path;
    std::optional<QString> pickPhoto(QWidget*) override { return path; }
};

// Whether the avatar shows the picture with red at its top and blue at its bottom.
bool redOverBlue(assistant::UserAvatar* avatar) {
    // A missing avatar is simply false, so this can be polled before the widget exists.
    if (!avatar || avatar->showsDefault()) return false;
    const QImage grab = avatar->grab().toImage();
    // Samples the middle column at one fifth and four fifths of the height, well away from the
    // colour border: in a 64 px high image, rows 12 and 51. The limits of 200 and 60 allow for
    // colours shifted slightly by scaling or compression.
    const QRgb top = grab.pixel(grab.width() / 2, grab.height() / 5);
    const QRgb bottom = grab.pixel(grab.width() / 2, grab.height() * 4 / 5);
    return qRed(top) > 200 && qBlue(top) < 60 && qBlue(bottom) > 200 && qRed(bottom) < 60;
}

// Follows one picture from the picker through the crop page and the upload to the profile's
// avatar, then to the settings header's.
TEST_F(AccountBindingTest, ANewAvatarFromTheSettingsHeaderToBothAvatars) {
    startApp(true);
    // The id is copied out with the token because the local user record and the uploaded object's
    // name both need it.
    const auto [id, token] = cloud_.withModel([](CloudModel& model) {
        CloudUser& user = model.addUser({.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
        return std::pair{user.userId, model.issueToken(user.userId)};
    });
    stores_->auth->setToken(QString::fromStdString(token));
    // The record uses the cloud user's id and has no picture, so the avatar seen later has to come
    // from this change.
    stores_->auth->userBox().write(auth_keys::user, StoreJson{{"userId", id}, {"userName", "Ada"}, {"email", "a@b.co"}});
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Split at half height, 100 rows each, so a crop centred on the picture keeps red above blue,
    // while a flipped one would fail redOverBlue.
    QPainter(&picture).fillRect(0, 100, 300, 100, Qt::blue);
    const QString path = applicationSupportDir() + QStringLiteral("/picked.png");
    ASSERT_TRUE(picture.save(path));
    auto picker = std::make_shared<HandingPicker>();
    picker->path = path;
    // Registered under the interface type, not HandingPicker, so that a lookup of PhotoPicker
    // finds it.
    DependencyRegistry::instance().put<assistant::PhotoPicker>(picker);

    startDetached([]() -> QCoro::Task<> {
        QCoro::Task<QVariant> opening = shell::openAdapter(QStringLiteral("/settings"));
        co_await std::move(opening);
    }());
    settleUntil([&] { return shown<assistant::SettingsPage>() != nullptr; });
    auto* settingsPage = shown<assistant::SettingsPage>();
    ASSERT_NE(settingsPage, nullptr);
    QWidget* header = settingsPage->findChild<QWidget*>(QStringLiteral("header"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    settleUntil([&] { return shown<assistant::UserInfoPage>() && shown<assistant::UserInfoPage>()->logic().userInfo().has_value(); });
    auto* profile = shown<assistant::UserInfoPage>();
    ASSERT_NE(profile, nullptr);
    settle();
    QTest::mouseClick(profile->findChild<assistant::SimpleTile*>(QStringLiteral("avatarRow")), Qt::LeftButton);
    assistant::PhotoSheet* sheet = nullptr;
    // The predicate also stores the sheet it finds, so the pointer used below comes from the last
    // poll; the sheet must be visible before its button is clicked.
    settleUntil([&] { return (sheet = profile->findChild<assistant::PhotoSheet*>()) && sheet->isVisible(); });
    ASSERT_NE(sheet, nullptr);
    sheet->albumButton()->click();
    settleUntil([&] { return shown<assistant::PictureClipPage>() != nullptr; });
    auto* clip = shown<assistant::PictureClipPage>();
    ASSERT_NE(clip, nullptr);
    // Confirming makes sense only with a picture in the editor, so a failed load stops the test
    // here.
    ASSERT_TRUE(clip->editor()->isLoaded());
    clip->confirmButton()->click();
    // The URL is the sign that the upload has reached the profile. Comparing pointers next shows
    // that the same profile page came back, not a new one.
    settleUntil([&] { return shown<assistant::UserInfoPage>() && profile->logic().userInfo()->avatarsUrl.has_value(); });
    EXPECT_EQ(shown<assistant::UserInfoPage>(), profile) << "the crop page popped";
    // The object's name joins the user id and the picked file's name, then adds .jpg: id 7 would
    // give avatar-7-picked.png.jpg.
    EXPECT_TRUE(
        cloud_.withModel([&](CloudModel& model) { return model.objects.count("avatar-" + std::to_string(id) + "-picked.png.jpg") == 1; }));
    // The URL can be set before the picture is fetched and painted, so the pixels are awaited
    // separately.
    settleUntil([&] { return redOverBlue(profile->findChild<assistant::UserAvatar*>(QStringLiteral("profileAvatar"))); });
    EXPECT_TRUE(redOverBlue(profile->findChild<assistant::UserAvatar*>(QStringLiteral("profileAvatar"))));
    const auto stored = cloud_.requests();
    for (const auto& request : stored) {
        // Matches paths that start with /store/; requests to the file store must not carry the
        // account's access token.
        if (request.path.rfind("/store/", 0) == 0) {
            EXPECT_TRUE(request.header("x-access-token").empty()) << request.path;
        }
    }
    saveScreenshot(profile, QStringLiteral("user_info_new_avatar"));

    shell::Navigator::withId(shell::kNestedNavigatorId)->back();
    // Looks the page up anew at each poll and waits for the header to show the new picture, not
    // just for the page to return.
    settleUntil([&] {
        auto* page = shown<assistant::SettingsPage>();
        return page && redOverBlue(page->findChild<assistant::UserAvatar*>());
    });
    auto* headerAvatar = shown<assistant::SettingsPage>()->findChild<assistant::UserAvatar*>();
    ASSERT_NE(headerAvatar, nullptr);
    EXPECT_EQ(headerAvatar->size(), QSize(64, 64));
    EXPECT_TRUE(redOverBlue(headerAvatar));
    // Taken out so that a later test does not pick up this picker and its path.
    DependencyRegistry::instance().remove<assistant::PhotoPicker>({}, RemoveMode::force);
}

}  // namespace
}  // namespace iw::test
