// simpleHttp on a real main window with the toast and loading layers, against the fake cloud.

#include "assistant/model/net/net_exception.h"
#include "assistant/model/net/simple_http.h"
#include "cloud_fixture.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/easy_toast_overlay.h"
#include "lib_base/ui/loading_overlay.h"
#include "lib_base/ui/toast_card.h"
#include "test_support/fake_clock.h"
#include "test_support/qt_printers.h"
#include "test_support/wait_until.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

namespace iw::assistant::test {
namespace {

using namespace std::chrono_literals;

// Runs one queryUser call per test and keeps its outcome in fields: succeeded, failed, refusedCode
// and the console lines. The base fixture supplies the fake cloud, the signed-in state and the
// backToHome count that the tests compare.
class SimpleHttpTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        clock.install();
        window.resize(800, 600);
        auto* page = new QLabel(QStringLiteral("Inkwarden Tandro"));
        page->setAlignment(Qt::AlignCenter);
        page->setStyleSheet(QStringLiteral("background: #F4F5F7; font-size: 28px; color: #3C4048;"));
        window.setCentralWidget(page);
        // The window is the parent of both layers, so they are not deleted by hand. The toast
        // layer is kept in a field because lastToast() reads its cards.
        toasts = new ui::EasyToastOverlay(&window);
        new ui::LoadingOverlay(&window);
        window.show();
        signIn();
    }
    void TearDown() override {
        // Both objects are process-wide instances, so a toast or an indicator left showing would
        // still be there for the next test.
        ui::EasyFloat::instance().dismiss();
        ui::LoadingIndicator::instance().dismiss();
        CloudTest::TearDown();
    }

    // Runs simpleHttp over queryUser to its end, keeping what the callbacks got.
    QCoro::Task<> queryUser() {
        // The callbacks write into the fixture, so the fixture must outlive the returned task.
        return simpleHttp<UserInfoEntity>([this] { return rest().queryUser(); },
                                          [this](const std::optional<UserInfoEntity>& user) { succeeded = user; },
                                          {.onError = [this](const std::exception& error) {
                                              failed = QString::fromUtf8(error.what());
                                              // The pointer cast only tests the type. Any other
                                              // exception gives nullopt, so failed can be set
                                              // while refusedCode stays empty, which is how the
                                              // status 500 test tells the two kinds of error
                                              // apart.
                                              refusedCode = dynamic_cast<const NetException*>(&error)
                                                                ? dynamic_cast<const NetException&>(error).errorCode()
                                                                : std::nullopt;
                                          },
                                           .console = [this](const QString& line) { console << line; }});
    }

    // The last toast's text; its line breaks (which may fall inside a word) are dropped with
    // every space, so compare with plain() of the expected text.
    QString lastToast() {
        clock.advance(0ms);
        const QList<QWidget*> shown = toasts->toastWidgets();
        // No toast, or a last widget that is not a ToastCard, gives an empty string, so a test
        // that expects a text fails on the comparison instead of on a null pointer.
        auto* card = shown.isEmpty() ? nullptr : qobject_cast<ui::ToastCard*>(shown.last());
        return card ? plain(card->lineTexts().join(QString())) : QString();
    }
    // Works on its own copy because QString::remove changes the string in place. Only the plain
    // space goes: "a b" becomes "ab", while other characters stay.
    static QString plain(QString text) { return text.remove(QLatin1Char(' ')); }

    void save(const QString& name) {
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(window.grab().save(file));
        // The grab is in device pixels: at a ratio of 2 the 800 x 600 window must give a file of
        // 1600 x 1200.
        EXPECT_EQ(QImage(file).size(), window.size() * window.devicePixelRatio());
    }

    iw::test::FakeClock clock;
    QMainWindow window;
    ui::EasyToastOverlay* toasts = nullptr;
    std::optional<UserInfoEntity> succeeded;
    std::optional<QString> failed;
    std::optional<QString> refusedCode;
    QStringList console;
};

TEST_F(SimpleHttpTest, TheLoadingIndicatorCoversTheCallAndSuccessHandsOverTheData) {
    // The stalled answer holds the call open, so the state in the middle of it can be checked for
    // as long as needed.
    cloud.setFault("POST", "user/query", {.stall = true});
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await queryUser();
        done = true;
    };
    // The task starts at the call and runs to its first suspension. Its handle and the named
    // lambda both have to live until done is set, since the coroutine reaches its captures through
    // the lambda object.
    QCoro::Task<> running = run();
    // Asserted, because the checks on the indicator mean nothing before the request has reached
    // the cloud.
    ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 1; }));
    EXPECT_TRUE(ui::LoadingIndicator::instance().isShowing());
    EXPECT_EQ(ui::LoadingIndicator::instance().status(), QStringLiteral("Loading..."));
    clock.advance(300ms);
    save(QStringLiteral("simple_http_loading.png"));

    cloud.releaseStalled();
    ASSERT_TRUE(iw::test::waitUntil([&] { return done; }));
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    ASSERT_TRUE(succeeded);
    EXPECT_EQ(succeeded->userName, QStringLiteral("Ada"));
    EXPECT_FALSE(failed);
}

TEST_F(SimpleHttpTest, AMissingAccountToastsSignsOutAndGoesHome) {
    // The refusal is in the body alone. Its errorMsg "gone" must not be the toast's text, which
    // belongs to the code E0109.
    cloud.setFault("POST", "user/query", {.body = R"({"success":false,"errorCode":"E0109","errorMsg":"gone"})"});
    runTask(queryUser());
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    EXPECT_EQ(refusedCode, QStringLiteral("E0109"));
    EXPECT_EQ(lastToast(), plain(QStringLiteral("This account does not exist.")));
    EXPECT_FALSE(auth->isLogin());
    EXPECT_EQ(backToHome, 1);
    // Stops here on an empty list, as the next check reads its first entry.
    ASSERT_FALSE(console.isEmpty());
    EXPECT_TRUE(console[0].startsWith(QStringLiteral("response body Error BaseHttpResponse<UserInfoEntity>{success: false, errorCode: E0109")));
    save(QStringLiteral("simple_http_error.png"));
}

TEST_F(SimpleHttpTest, ATransportErrorToastsTheNetworkTextAndNeverFailsTheHelper) {
    // Unlike the refusal above, this error carries no service code, so the user stays signed in
    // and is not sent home.
    cloud.setFault("POST", "user/query", {.status = 500});
    EXPECT_NO_THROW(runTask(queryUser()));
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    EXPECT_TRUE(failed);
    EXPECT_FALSE(refusedCode);
    EXPECT_EQ(lastToast(), plain(QStringLiteral("Connection abnormality code:500\uff0cPlease try again later")));
    EXPECT_TRUE(auth->isLogin());
    EXPECT_EQ(backToHome, 0);
}

}  // namespace
}  // namespace iw::assistant::test
