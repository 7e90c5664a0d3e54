// The settings page over the fake cloud: its rows signed out and in, the header, the storage,
// the automatic-sync switch, the cache, the overlay repair and the sign-out.

#include "assistant/service/service_helper.h"
#include "assistant/ui/page/settings/settings_logic.h"
#include "assistant/ui/page/settings/settings_page.h"
#include "assistant/ui/page/settings/user_avatar.h"
#include "assistant/ui/simple_tile.h"
#include "cloud_fixture.h"
#include "lib_base/settings_service.h"
#include "lib_base/ui/message_dialog.h"
#include "method_channels/method_channel.h"
#include "page_fixture.h"
#include "test_support/failing_file_system_ops.h"
#include "test_support/log_tail.h"
#include "test_support/fake_clock.h"
#include "test_support/wait_until.h"

#include <shared_prefs/shared_preferences.h>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

// Checks the settings page as a widget and its longer actions through SettingsLogic alone, over
// the fake cloud and the settings service in the fixture's folder. Writes to the user box change
// the rows of an open page. An action that asks a question is started as a task, its dialog is
// found among the application's windows and clicked, and then the task is run to its end. Toasts
// are the visible result of the cache, throttle and overlay actions. Sign-out is followed through
// the cloud's record, the store and the log.
void writeBytes(const QString& path, int size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// Looks through the application's top-level windows, because the logic opens the dialog itself and
// hands out no pointer. Hidden dialogs are skipped, since a closed one can outlive its click. Null
// means that no question is on screen, which the throttle test relies on.
ui::MessageDialog* openDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ui::MessageDialog*>(window); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

// Runs a fixed number of turns and waits for no condition. It suits work that is already queued
// and checks that something did not happen; an answer from the cloud needs waitUntil.
void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

class SettingsPageTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        // The cache folder is asked from the logic without the fixture's folder, so files of an
        // earlier test could still lie there and would spoil the sizes.
        QDir(SettingsLogic::cacheFolder()).removeRecursively();
    }
    void TearDown() override {
        // The last save has to end before the service is removed and the base fixture is torn
        // down, or a write could still be running in the folder.
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        CloudTest::TearDown();
    }
    // Adds the user record to the sign-in, as the header takes its name and address from there.
    void signInWithRecord() {
        signIn();
        UserInfoEntity user;
        user.userName = QStringLiteral("Ada");
        user.email = QStringLiteral("ada@example.com");
        service_helper::setUserInfo(user);
    }
    std::shared_ptr<SettingsService> settings;
};

TEST_F(SettingsPageTest, RowsSignedOutAndSignedIn) {
    RecordedNavigation navigation;
    {
        SettingsPage page;
        settle();
        // Signed out, the rows that need an account are absent: storage, recognition language,
        // sync folders, automatic sync and log out. The first row offers the login in place of the
        // name.
        EXPECT_EQ(page.rowTitles(), (QStringList{QStringLiteral("Log in"), QStringLiteral("Inkwarden Linking"), QStringLiteral("Language"),
                                                 QStringLiteral("Clear Cache"), QStringLiteral("Feedback"), QStringLiteral("About")}));
    }
    signInWithRecord();
    // With "B" the Auto Sync row is there; "U" and "N" below each leave the page without its
    // switch.
    auth->userBox().write(auth_keys::bindValue, "B");
    SettingsPage page;
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.headerName()->text() == QStringLiteral("Ada"); }));
    EXPECT_EQ(page.rowTitles(), (QStringList{QStringLiteral("Ada"), QStringLiteral("storage"), QStringLiteral("Inkwarden Linking"),
                                             QStringLiteral("Language"), QStringLiteral("Recognition Language"), QStringLiteral("Set Sync Folders"),
                                             QStringLiteral("Auto Sync"), QStringLiteral("Clear Cache"), QStringLiteral("Feedback"),
                                             QStringLiteral("About"), QStringLiteral("Log out")}));
    // The part before the @ is masked after its first two letters, so "ada" becomes "ad*", and the
    // domain stays readable.
    EXPECT_EQ(page.headerDetail()->text(), QStringLiteral("ad*@example.com"));
    EXPECT_NE(page.autoSyncSwitch(), nullptr);
    page.resize(480, 900);
    saveScreenshot(page, QStringLiteral("settings_page.png"));
    // No turn of the loop lies between the write and the check, so the open page has to follow the
    // box at once.
    auth->userBox().write(auth_keys::bindValue, "U");
    EXPECT_EQ(page.autoSyncSwitch(), nullptr);
    auth->userBox().write(auth_keys::bindValue, "N");
    EXPECT_EQ(page.autoSyncSwitch(), nullptr);
}

TEST_F(SettingsPageTest, AnEmptyDriveShowsAnEmptyBar) {
    signInWithRecord();
    cloud.withModel([](CloudModel& model) {
        // A capacity of zero would be the divisor of the used share, so the bar has to settle on 0
        // without dividing. The 1536 bytes used are 1536 / 1024 = 1.50KB.
        model.totalCapacity = 0;
        model.addFileAt("/Document/a.pdf", std::string(1536, 'x'));
    });
    SettingsPage page;
    // The label can be null until the storage row exists, hence the check before its text is read.
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.storageText() && page.storageText()->text().startsWith(QStringLiteral("1.50KB")); }));
    EXPECT_EQ(page.storageText()->text(), QStringLiteral("1.50KB of 0.00B used"));
    EXPECT_EQ(page.storageBar()->value(), 0);
}

TEST_F(SettingsPageTest, TheSwitchIsThrottledAndConfirmed) {
    signInWithRecord();
    iw::test::FakeClock clock;
    clock.install();
    SettingsLogic logic;
    // No page or registry drives this logic, so the test takes it through its start by hand, in
    // this order.
    logic.onInit();
    logic.onReady();
    // Accepted: the stored value again, no dialog.
    runTask(logic.changeAutoSync(true));
    // The accepted call at 0 ms opens a window of three seconds. At 2900 ms the next call is
    // refused with a toast and no dialog; at 2900 + 100 = 3000 ms a call passes again, so the
    // refused one did not start the window anew.
    clock.advance(2900ms);
    runTask(logic.changeAutoSync(false));
    settle();
    EXPECT_EQ(lastToastText(), plain(QStringLiteral("Too many attempts. Please try again later.")));
    EXPECT_EQ(openDialog(), nullptr);
    clock.advance(100ms);
    // The task is kept and not run to its end here, because it waits for the dialog: running it
    // before the click would never return.
    QCoro::Task<> changing = logic.changeAutoSync(false);
    settle();
    ui::MessageDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChild<QLabel*>() != nullptr);
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Disable Auto Sync?")));
    qobject_cast<QPushButton*>(dialog->cancelButton())->click();
    runTask(std::move(changing));
    // Cancelling leaves the stored setting and the logic's own value on. The two must agree after
    // either answer.
    EXPECT_TRUE(settings->isAutoSyncOpen());
    EXPECT_TRUE(logic.autoSyncOpen());

    // Three full seconds again, so the cancelled attempt cannot hold back the next one.
    clock.advance(3s);
    QCoro::Task<> confirming = logic.changeAutoSync(false);
    settle();
    ASSERT_NE(openDialog(), nullptr);
    qobject_cast<QPushButton*>(openDialog()->confirmButton())->click();
    runTask(std::move(confirming));
    EXPECT_FALSE(settings->isAutoSyncOpen());
    EXPECT_FALSE(logic.autoSyncOpen());
    // This clock is local to the test and the fixture's TearDown does not reset it, so it is taken
    // out before it goes out of scope.
    setClock(nullptr);
}

TEST_F(SettingsPageTest, TheCacheIsSizedAndClearedWithoutFollowingLinks) {
    const QString cache = SettingsLogic::cacheFolder();
    writeBytes(cache + QStringLiteral("/a.bin"), 1024);
    writeBytes(cache + QStringLiteral("/sub/b.bin"), 2048);
    writeBytes(cache + QStringLiteral("/sub/deeper/c.bin"), 3072);
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("keep.bin"));
    writeBytes(target, 10240);
    // The link sits inside the cache and its target of 10240 bytes outside. Following it would
    // make the size 16384 instead of 1024 + 2048 + 3072 = 6144, and clearing would delete the
    // target.
    ASSERT_TRUE(QFile::link(target, cache + QStringLiteral("/sub/link.bin")));
    // Clearing the cache empties the shared preferences too, so they are first pointed at a file
    // of this test.
    prefs::useSharedPreferencesFile(folder.filePath(QStringLiteral("prefs.json")));
    prefs::sharedPreferences().setString(QStringLiteral("window"), QStringLiteral("1,2"));

    SettingsLogic logic;
    runTask(logic.initTempSize());
    EXPECT_EQ(logic.tempSize(), 6144);
    logic.clearTempDir();
    settle();
    EXPECT_EQ(lastToastText(), plain(QStringLiteral("Clear Cache Successful")));
    EXPECT_EQ(logic.tempSize(), 0);
    // Hidden and system entries are listed as well, so something an ordinary listing leaves out
    // still counts as left behind.
    EXPECT_TRUE(QDir(cache).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(prefs::sharedPreferences().isEmpty());

    writeBytes(cache + QStringLiteral("/locked.bin"), 1024);
    runTask(logic.initTempSize());
    prefs::sharedPreferences().setString(QStringLiteral("window"), QStringLiteral("1,2"));
    {
        iw::test::FailingFileSystemOps disk;
        // The removal of this one file fails with EACCES. The removal is tried during the call to
        // clearTempDir, so the fault can end with the block while the toast comes later.
        disk.failOn(FsOp::removeFile, cache + QStringLiteral("/locked.bin"), EACCES);
        logic.clearTempDir();
    }
    settle();
    EXPECT_EQ(lastToastText(), plain(QStringLiteral("Clear Cache Failed.Permission denied ") + cache + QStringLiteral("/locked.bin")));
    // The size still counts the file that could not be removed, while the preferences are emptied
    // in spite of the failure.
    EXPECT_EQ(logic.tempSize(), 1024);
    EXPECT_TRUE(prefs::sharedPreferences().isEmpty());
    prefs::useSharedPreferencesFile(QString());
}

TEST_F(SettingsPageTest, OverlayRepairAnswersBecomeToasts) {
    const channels::MethodChannel overlay(QStringLiteral("sync_overlay"));
    const struct {
        const char* answer;
        const char* toast;
    } rows[] = {{"ok", "Icons Restored Successfully"}, {"failed", "Restore Icons Failed"}, {"throw", "Restore Icons Failed"}, {"cancelled", ""}};
    SettingsLogic logic;
    for (const auto& row : rows) {
        // Without this the "cancelled" row would find the toast of the row before it.
        ui::EasyFloat::instance().dismiss();
        const QString answer = QString::fromLatin1(row.answer);
        // The handler is a coroutine and reads `answer` from the lambda object, so it must stay
        // set until the call has ended. runTask sees to that before the next round replaces it.
        overlay.setMethodCallHandler([answer](channels::MethodCall) -> QCoro::Task<QVariant> {
            if (answer == QLatin1String("throw")) throw channels::PlatformChannelError(QStringLiteral("E"), QStringLiteral("broken"));
            co_return answer;
        });
        runTask(logic.repairExplorerOverlay());
        settle();
        EXPECT_EQ(lastToastText(), plain(QString::fromUtf8(row.toast))) << row.answer;
    }
    overlay.setMethodCallHandler({});
}

TEST_F(SettingsPageTest, SignOutEndsThePushChannelAndErasesTheStore) {
    // Started before the sign-in, so the search for the token at the end covers all that is logged
    // from then on.
    iw::test::LogTail log;
    const std::string token = signIn();
    auth->userBox().write(auth_keys::lastLoginUrl, cloud.baseUrl().toStdString());
    SettingsLogic logic;
    logic.onInit();
    logic.logout();
    // Checked straight after logout returns: the client is signed out without waiting for the
    // cloud, which hears of it later.
    EXPECT_FALSE(service_helper::isLogin());
    EXPECT_EQ(backToHome, 1);
    ASSERT_TRUE(iw::test::waitUntil([&] {
        return cloud.withModel([](CloudModel& model) { return !model.syncMarks.empty(); });
    }));
    EXPECT_EQ(cloud.withModel([](CloudModel& model) { return model.syncMarks; }), std::vector<std::string>{"end:N"});
    // The loop skips other requests and would pass without a single match, so this flag proves
    // that one was checked.
    bool sawChannel = false;
    for (const auto& request : cloud.requests()) {
        if (request.path.find("synchronous/end") == std::string::npos) continue;
        const std::string channel = request.header("channel");
        // rfind from position 0 is a test for a prefix. The token is still in the header although
        // the store is erased, so it has to be taken before the erasing.
        EXPECT_EQ(channel.rfind(token + "_WINDOWS", 0), 0u) << channel;
        sawChannel = true;
    }
    EXPECT_TRUE(sawChannel);
    EXPECT_TRUE(auth->userBox().snapshot().empty());
    // The request's answer arrives too, so nothing of it is pending when the test ends.
    iw::test::waitUntil([&] { return log.lines().filter(QStringLiteral("synchronous/end")).size() >= 2; });
    const QString written = log.lines().join(QLatin1Char('\n'));
    // Comes first because the missing token proves something only if the request was logged at
    // all.
    EXPECT_TRUE(written.contains(QStringLiteral("synchronous/end"))) << "the request was logged";
    EXPECT_FALSE(written.contains(QString::fromStdString(token))) << "the token reached the log";
}

TEST(UserAvatar, AddressesDifferingInTheQueryShareAKey) {
    // The key leaves out the query, so an address signed anew finds the same picture. Without a
    // query the key is the MD5 of the whole address in hex, and a different path gives a different
    // key.
    EXPECT_EQ(UserAvatar::_getPathKey(QStringLiteral("https://cdn.example.com/a/b.png?sig=1&t=2")),
              UserAvatar::_getPathKey(QStringLiteral("https://cdn.example.com/a/b.png?sig=9")));
    EXPECT_EQ(UserAvatar::_getPathKey(QStringLiteral("https://cdn.example.com/a/b.png")),
              QString::fromLatin1(QCryptographicHash::hash("https://cdn.example.com/a/b.png", QCryptographicHash::Md5).toHex()));
    EXPECT_NE(UserAvatar::_getPathKey(QStringLiteral("https://cdn.example.com/a/b.png")),
              UserAvatar::_getPathKey(QStringLiteral("https://cdn.example.com/a/c.png")));
    // With no address there is nothing to load, so the default picture shows at once.
    UserAvatar none(QString(), 64);
    EXPECT_TRUE(none.showsDefault());
}

}  // namespace
}  // namespace iw::assistant::test
