// The two sign-in pages as widgets: what each mode shows, the keyboard order, the buttons'
// navigation, and their screenshots.

#include "assistant/ui/page/agreement/user_agreement.h"
#include "assistant/ui/page/login/new_login_logic.h"
#include "assistant/ui/page/login/new_login_page.h"
#include "assistant/ui/page/quick_login/quick_login_page.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "assistant/ui/widget/valid_code_view.h"
#include "lib_base/routing/route_entry.h"
#include "sign_in_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace iw::assistant::test {
namespace {

// Builds the password login page and the code login page as widgets and reads their state without
// real key strokes. The Tab order comes from the focus chain, and visibility is asked relative to
// the page, so most checks work on a page that was never shown. Button clicks end in a
// RecordedNavigation, where the route names and parameters can be read. The fixture supplies the
// fake clouds and the clock that holds the countdown still.
class SignInPagesTest : public SignInTest {
public:
    // The widget Tab moves to from the given one: the next in the focus chain that takes the
    // focus by Tab.
    static QWidget* nextTabStop(QWidget* from) {
        // The chain is a ring, so the walk ends when it is back at its start, and null means there
        // is no other stop.
        for (QWidget* next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain()) {
            // The policy is a set of bits: StrongFocus contains TabFocus and passes, ClickFocus
            // alone does not. Disabled widgets are passed over, while visibility plays no part.
            if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && next->isEnabled()) return next;
        }
        return nullptr;
    }
};

TEST_F(SignInPagesTest, TheLoginPageInBothModes) {
    for (bool isPrivate : {false, true}) {
        SCOPED_TRACE(isPrivate);
        // A new recorder for each mode, so the counts of one replace and one push hold in both
        // rounds.
        RecordedNavigation navigation;
        NewLoginPage page(isPrivate, QStringLiteral("13800138000"));
        settle();
        EXPECT_EQ(page.accountField()->text(), QStringLiteral("13800138000")) << "the route's account";
        EXPECT_EQ(page.picker()->isVisibleTo(&page), !isPrivate) << "digits: the picker, public only";
        EXPECT_EQ(page.privateCloudButton() != nullptr, !isPrivate);
        EXPECT_EQ(page.accountField()->placeholderText(),
                  isPrivate ? QStringLiteral("Enter email address") : QStringLiteral("Enter email address or phone number"));
        // The account is filled in from the route, so the missing password is what keeps the
        // button off.
        EXPECT_FALSE(page.loginButton()->isEnabled());
        page.passwordField()->setText(QStringLiteral("pw"));
        EXPECT_TRUE(page.loginButton()->isEnabled());
        EXPECT_EQ(page.passwordField()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(nextTabStop(page.accountField()), page.passwordField());
        EXPECT_EQ(nextTabStop(page.passwordField()), page.agreement()->tick());
        // Holds only because the password was set above: nextTabStop would skip a login button
        // that is still disabled.
        EXPECT_EQ(nextTabStop(page.agreement()->tick()), page.loginButton());
        // The picker takes the focus by click only, so it never comes between the account and the
        // password, even in the public mode where it shows.
        EXPECT_EQ(page.picker()->focusPolicy(), Qt::ClickFocus);
        page.resize(393, 680);
        saveScreenshot(page, isPrivate ? QStringLiteral("login_private.png") : QStringLiteral("login_public.png"));
        // The code login replaces this page and takes the account along, while the forgotten
        // password is pushed on top of it.
        page.codeLoginButton()->click();
        page.forgotButton()->click();
        ASSERT_EQ(navigation.record.replaces.size(), 1u);
        EXPECT_EQ(routing::parseRoute(navigation.record.replaces[0].name).parameter(QStringLiteral("account")), QStringLiteral("13800138000"));
        ASSERT_EQ(navigation.record.pagePushes.size(), 1u);
        // The same digits lead to different pages: the private mode goes by email whatever was
        // typed, the public one goes by phone for a number.
        EXPECT_EQ(navigation.record.pagePushes[0].name, isPrivate ? QStringLiteral("/validEmailCode") : QStringLiteral("/validPhoneCode"));
    }
}

// The eye at the password's end: a crossed eye while the text is hidden, an open one while it
// shows, both drawn in the icons' grey ink.
TEST_F(SignInPagesTest, ThePasswordEyeIsCrossedWhileTheTextIsHidden) {
    NewLoginPage page(false, QString());
    auto* eye = page.passwordField()->findChild<QAction*>(QStringLiteral("passwordEye"));
    ASSERT_NE(eye, nullptr);
    // Icons cannot be compared directly, so both are drawn at the same size and in one pixel
    // format and compared as images.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage crossed = picture(QIcon(QStringLiteral(":/assistant/assets/images/ic_eye_off.svg")));
    const QImage open = picture(QIcon(QStringLiteral(":/assistant/assets/images/ic_eye.svg")));
    ASSERT_FALSE(crossed.isNull());
    // If the two pictures were equal, the comparisons with the button's icon below would prove
    // nothing.
    EXPECT_NE(crossed, open);
    for (const QImage& drawn : {crossed, open}) {
        int ink = 0, coloured = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                // Fully transparent pixels carry no ink. Of the others more than 40 must exist, so
                // an empty drawing fails, and each must have equal red, green and blue, which
                // makes it grey.
                if (qAlpha(pixel) == 0) continue;
                ++ink;
                if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) ++coloured;
            }
        EXPECT_GT(ink, 40);
        EXPECT_EQ(coloured, 0) << "grey ink, no coloured disc";
    }
    EXPECT_EQ(picture(eye->icon()), crossed);
    // One trigger changes the echo mode and the icon together; the second brings both back.
    eye->trigger();
    EXPECT_EQ(page.passwordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(picture(eye->icon()), open);
    eye->trigger();
    EXPECT_EQ(page.passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(picture(eye->icon()), crossed);
}

TEST_F(SignInPagesTest, TheAccountFieldTakesTheFocusWhenThePageShows) {
    NewLoginPage page(false, QString());
    page.show();
    // The focus arrives with the window's events after show(), so it is waited for and not read at
    // once.
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.accountField()->hasFocus(); }));
}

TEST_F(SignInPagesTest, TheCodePageCountingDown) {
    addUser(cloud, {.email = "a@b.co", .userName = "Ada", .fileServer = "1"});
    QuickLoginPage page(false, QStringLiteral("a@b.co"));
    settle();
    // Points the client at the cloud that knows this user before the code is requested.
    HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
    EXPECT_FALSE(page.picker()->isVisibleTo(&page));
    runTask(page.codeView()->requestCode());
    // The fake clock does not move by itself, so the count stays at its first value for the check
    // and the screenshot.
    EXPECT_EQ(page.codeView()->sendButton()->text(), QStringLiteral(" 120s"));
    EXPECT_EQ(nextTabStop(page.accountField()), page.codeView()->field());
    // While the count runs, Tab goes from the code field straight to the tick, so the send button
    // is no stop.
    EXPECT_EQ(nextTabStop(page.codeView()->field()), page.agreement()->tick());
    page.resize(393, 680);
    saveScreenshot(page, QStringLiteral("quick_login_counting.png"));
}

}  // namespace
}  // namespace iw::assistant::test
