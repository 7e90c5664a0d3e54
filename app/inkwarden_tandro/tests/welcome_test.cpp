// The welcome page in the adaptive view and the agreement dialog, offscreen.

#include "shell_fixture.h"

#include "lib_base/ui/message_dialog.h"
#include "navigation/navigator_ids.h"
#include "test_support/qt_printers.h"
#include "ui/init_agreement/init_agreement.h"
#include "ui/splash/splash_logic.h"
#include "ui/splash/splash_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

namespace iw::test {
namespace {

// Runs the shell with the agreement's two services replaced by recorders, so that declining leaves
// an exit code to check instead of ending the test process.
class WelcomeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        shell::InitAgreementLogic::setServices({[this](int code) { exitCodes_ << code; }, [this] { ++analyticsStarts_; }});
    }
    void TearDown() override {
        // The recorders hold this fixture, which is destroyed after the test, so functions without
        // any state take their place first.
        shell::InitAgreementLogic::setServices({[](int) {}, [] {}});
        ShellFixture::TearDown();
    }
    // Opens the welcome inside the adaptive view by passing its route as the argument. The result
    // is null when no such page is found in the window.
    shell::SplashPage* showWelcome() {
        navigator()->push(QStringLiteral("/adaptiveView"), QStringLiteral("/splash"));
        settle();
        return app_.window()->findChild<shell::SplashPage*>();
    }
    ui::MessageDialog* showAgreement() {
        navigator()->push(QStringLiteral("/initAgreement"));
        settle();
        return app_.window()->findChild<ui::MessageDialog*>();
    }

    // Starts at 0 for each test, because googletest builds a new fixture object every time.
    int analyticsStarts_ = 0;
};

TEST_F(WelcomeTest, TheWelcomeRecordsItselfAndItsButtonsSignInOrSkip) {
    startApp(false);
    // Removed first, so that the true read further down can only come from showing the page.
    stores_->settings->settingsBox().remove(settings_keys::initWelcome);
    shell::SplashPage* splash = showWelcome();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<shell::SplashLogic>());
    EXPECT_TRUE(stores_->settings->initWelcome()) << "written when its controller is ready";
    EXPECT_EQ(splash->loginButton()->height(), shell::SplashPage::kButtonHeight);
    saveScreenshot(app_.window(), QStringLiteral("welcome"));

    splash->loginButton()->click();
    settle();
    // The login page opens in the nested navigator, while the back call below goes to the outer
    // one and takes the welcome away, its logic included.
    EXPECT_EQ(shell::Navigator::withId(shell::kNestedNavigatorId)->currentRoute(), QStringLiteral("/login"));
    navigator()->back();
    settle();
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<shell::SplashLogic>());

    // The first welcome is gone by now, so skipping is tried on a fresh one; it must leave only
    // the home route.
    showWelcome()->skipButton()->click();
    settle();
    EXPECT_EQ(navigator()->history(), QStringList{QStringLiteral("/")});
}

TEST_F(WelcomeTest, DecliningTheAgreementEndsTheProcessWithoutRecordingIt) {
    startApp(false);
    ui::MessageDialog* dialog = showAgreement();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Inkwarden Tandro User Agreement and Privacy Policy"));
    dialog->adjustSize();
    saveScreenshot(dialog, QStringLiteral("agreement"));
    static_cast<QAbstractButton*>(dialog->cancelButton())->click();
    settle();
    EXPECT_FALSE(navigator()->isDialogOpen());
    // Exactly one exit request, with code 0. As the recorder returns, the checks after it can
    // still run.
    EXPECT_EQ(exitCodes_, QList<int>{0});
    // Declining leaves the key without a value, which is different from storing false.
    EXPECT_TRUE(stores_->settings->settingsBox().read(settings_keys::policyAgree).is_null());
    EXPECT_EQ(analyticsStarts_, 0);
}

TEST_F(WelcomeTest, AcceptingRecordsItLeavesHomeAloneAndStartsTheAnalyticsOnce) {
    startApp(false);
    // Puts a page between home and the dialog. Without it, the history check below could not tell
    // closing the dialog from clearing everything above home.
    navigator()->push(QStringLiteral("/settings"));
    ui::MessageDialog* dialog = showAgreement();
    ASSERT_NE(dialog, nullptr);
    static_cast<QAbstractButton*>(dialog->confirmButton())->click();
    settle();
    EXPECT_EQ(stores_->settings->settingsBox().read(settings_keys::policyAgree), StoreJson(true));
    EXPECT_EQ(navigator()->history(), QStringList{QStringLiteral("/")});
    EXPECT_EQ(analyticsStarts_, 1);
    EXPECT_TRUE(exitCodes_.isEmpty());
}

}  // namespace
}  // namespace iw::test
