// The private cloud page: its checks, the pre-fill, and the test against the fake cloud.

#include "assistant/routes/route_config.h"
#include "assistant/ui/page/login/new_login_page.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "assistant/ui/page/private_cloud/private_cloud_page.h"
#include "cloud_fixture.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "page_fixture.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"
#include "test_support/wait_until.h"

#include "lib_base/translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace iw::assistant::test {
namespace {

using L = PrivateCloudLogic;

// A host is accepted when either the address check or the host name check passes, so the rows test
// the two together. They sit on the limits: 63 characters for a label, 253 for the whole name. Of
// the IPv6 rows, the full eight groups, ::1 and :: pass, while fe80::1 is refused.
TEST(PrivateCloudChecks, HostsAndPorts) {
    const std::pair<QString, bool> hosts[] = {
        {QStringLiteral("cloud.example"), true},
        {QStringLiteral("192.168.1.20"), true},
        {QStringLiteral("256.1.1.1"), true},  // no IPv4 address, but its labels make a host name
        {QStringLiteral("-bad.example"), false},
        {QString(64, QLatin1Char('a')) + QStringLiteral(".example"), false},
        {QString(63, QLatin1Char('a')) + QStringLiteral(".example"), true},
        {(QString(63, QLatin1Char('a')) + QLatin1Char('.')).repeated(3) + QString(62, QLatin1Char('b')), false},  // 254
        {QStringLiteral("::1"), true},
        {QStringLiteral("::"), true},
        {QStringLiteral("fe80:0:0:0:0:0:0:1"), true},
        {QStringLiteral("fe80::1"), false},
    };
    for (const auto& [host, valid] : hosts)
        EXPECT_EQ(L::_isValidIpAddress(host) || L::_isValidHostname(host), valid) << host.toStdString();
    EXPECT_FALSE(L::_isValidIpAddress(QStringLiteral("256.1.1.1")));
    // Guards the long row itself: 3 · 64 + 62 = 254, one above the limit, with labels that are
    // each short enough. It therefore fails on total length and nothing else.
    EXPECT_EQ(((QString(63, QLatin1Char('a')) + QLatin1Char('.')).repeated(3) + QString(62, QLatin1Char('b'))).size(), 254);

    // 0 and 65536 lie just outside the range 1 to 65535, whose two ends are accepted in the next
    // line.
    for (const char* port : {"0", "65536", "99999", "x"}) EXPECT_FALSE(L::_isValidPort(QString::fromLatin1(port))) << port;
    for (const char* port : {"1", "0080", "65535"}) EXPECT_TRUE(L::_isValidPort(QString::fromLatin1(port))) << port;

    // An empty port leaves out the colon as well. A port is copied as typed, so 0080 keeps its
    // zeros, and an IPv6 host gets brackets because its own colons would run into the port's.
    EXPECT_EQ(L::baseAddress(false, QStringLiteral("cloud.example"), QString()), QStringLiteral("http://cloud.example"));
    EXPECT_EQ(L::baseAddress(true, QStringLiteral("192.168.1.20"), QStringLiteral("8080")), QStringLiteral("https://192.168.1.20:8080"));
    EXPECT_EQ(L::baseAddress(false, QStringLiteral("10.0.0.1"), QStringLiteral("0080")), QStringLiteral("http://10.0.0.1:0080"));
    EXPECT_EQ(L::baseAddress(false, QStringLiteral("::1"), QStringLiteral("8080")), QStringLiteral("http://[::1]:8080"));
}

// Runs the logic against the fake cloud with a fake clock and settings kept in the test's folder.
// The logic, the settings, the toast and the HTTP client are shared through singletons, so what
// one test leaves there would reach the next; SetUp and TearDown are there to prevent that.
class PrivateCloudTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        clock.install();
        // The settings must be registered and loaded before a logic is made, because the logic
        // takes its pre-fill from the stored address on creation.
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        // Clears a toast left on screen, which lastToastText() would otherwise report as this
        // test's.
        ui::EasyFloat::instance().dismiss();
    }
    void TearDown() override {
        // The logic goes first, while the settings and the cloud it may use as it closes are still
        // there.
        DependencyRegistry::instance().remove<PrivateCloudLogic>({}, RemoveMode::force);
        // Waits for the stored address to be cleared before the service that writes it is removed.
        runTask(settings->setPrivateCloudUrl(std::nullopt).wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        ui::EasyFloat::instance().dismiss();
        // The fake clock is a member of the fixture, so the global pointer to it has to be dropped
        // before the fixture is destroyed.
        setClock(nullptr);
        CloudTest::TearDown();
    }
    // A logic as the page makes it: registered, pre-filled.
    std::shared_ptr<L> openLogic() { return DependencyRegistry::instance().put(std::make_shared<L>()); }
    // The logic pointed at the fake cloud, HTTPS off.
    std::shared_ptr<L> logicForCloud() {
        // The pre-fill happens here, so the setters that follow overwrite it. HTTPS has to be
        // switched off by hand: with no usable stored address it starts out on, and the fake cloud
        // speaks plain HTTP.
        auto logic = openLogic();
        const QUrl origin(QString::fromStdString(cloud.origin()));
        logic->setHostText(origin.host());
        logic->setPortText(QString::number(origin.port()));
        logic->useHttps.setValue(false);
        return logic;
    }
    QString origin() const { return QString::fromStdString(cloud.origin()); }

    iw::test::FakeClock clock;
    std::shared_ptr<SettingsService> settings;
};

TEST_F(PrivateCloudTest, PrefillsFromTheStoredAddress) {
    struct Row {
        const char* stored;
        const char* host;
        const char* port;
        bool https;
    } rows[] = {
        {"https://cloud.example", "cloud.example", "", true},
        {"http://cloud.example:9000", "cloud.example", "9000", false},
        {"::not an address::", "", "", true},
    };
    for (const Row& row : rows) {
        // Stored before the logic is made, since the pre-fill reads it at that moment.
        runTask(settings->setPrivateCloudUrl(QString::fromLatin1(row.stored)).wait());
        auto logic = openLogic();
        EXPECT_EQ(logic->hostText(), QString::fromLatin1(row.host)) << row.stored;
        EXPECT_EQ(logic->portText(), QString::fromLatin1(row.port)) << row.stored;
        EXPECT_EQ(logic->useHttps.value(), row.https) << row.stored;
        // Takes the logic out so that the next row builds a new one and pre-fills again.
        DependencyRegistry::instance().remove<L>({}, RemoveMode::force);
    }
}

TEST_F(PrivateCloudTest, APassedTestSwitchesTheSharedClientAndOpensTheSignInInPrivateMode) {
    // The callback is asked at the moment of a push, so privateMode records whether the logic was
    // still registered then. The sign-in page depends on exactly that.
    RecordedNavigation navigation([] { return DependencyRegistry::instance().isRegistered<PrivateCloudLogic>(); });
    auto logic = logicForCloud();
    runTask(logic->saveServerIp());
    EXPECT_EQ(HttpManager::_getInstance().client().options().baseUrl, origin() + QStringLiteral("/api/"));
    EXPECT_EQ(pendingPrivateCloudUrl(), origin());
    ASSERT_EQ(navigation.record.pushes.size(), 1u);
    EXPECT_EQ(navigation.record.pushes[0].navigatorId, 123);
    EXPECT_EQ(navigation.record.pushes[0].name, QStringLiteral("/login"));
    EXPECT_TRUE(navigation.record.pushes[0].privateMode);

    const auto probes = cloud.requests();
    // One request in all: the test of the connection is a single GET on the sign-in path, and the
    // switch of the base address sends nothing more.
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].method, "GET");
    EXPECT_EQ(probes[0].path, "/api/official/user/account/login/new");
    // header() gives an empty string for a header that was not sent, so this checks that the probe
    // goes out without the app's usual ones.
    for (const char* header : {"x-access-token", "version", "equipmentNo", "platform"}) EXPECT_EQ(probes[0].header(header), "") << header;

    // The sign-in route reads the mode from the registry as it is built.
    const routing::RouteEntry* login = routing::findRoute(RouteConfig::getPages(), QStringLiteral("/login"));
    std::unique_ptr<QWidget> privatePage(login->page(routing::parseRoute(QStringLiteral("/login"))));
    EXPECT_TRUE(static_cast<NewLoginPage*>(privatePage.get())->isPrivate());
    // The same route is built twice with just this removal in between, so the change from private
    // to public comes from the registry and not from the route's arguments.
    DependencyRegistry::instance().remove<L>({}, RemoveMode::force);
    std::unique_ptr<QWidget> publicPage(login->page(routing::parseRoute(QStringLiteral("/login"))));
    EXPECT_FALSE(static_cast<NewLoginPage*>(publicPage.get())->isPrivate());
}

// Covers two ways to fail: an answer with an error status, and no answer at all. The first must
// leave the shared client's base as it was, show the hint, log one line and open no page.
TEST_F(PrivateCloudTest, ARefusedOrSilentServerFailsTheTestAndLeavesTheBase) {
    RecordedNavigation navigation;
    const QString before = HttpManager::_getInstance().client().options().baseUrl;
    iw::test::LogTail log;
    cloud.setFault("GET", "official/user/account/login/new", {.status = 405});
    auto logic = logicForCloud();
    runTask(logic->saveServerIp());
    EXPECT_EQ(lastToastText(), plain(iw::tr(QStringLiteral("assistant_private_cloud_connect_error_hint"))));
    EXPECT_EQ(HttpManager::_getInstance().client().options().baseUrl, before);
    EXPECT_EQ(log.matching(QStringLiteral("HTTP连接测试失败: ")).size(), 1);
    EXPECT_TRUE(navigation.record.pushes.empty());

    cloud.setFault("GET", "official/user/account/login/new", {.stall = true});
    // Started without runTask, which would block until the end; the test has to move the clock
    // while the request hangs.
    QCoro::Task<bool> testing = logic->testHttpConnection(origin());
    // The clock may move only once the server holds the request, so that the limit is measured on
    // a probe in flight.
    ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 1; }));
    clock.advance(std::chrono::milliseconds(4900));
    // Gives a limit that fired too early the chance to finish the task before it is checked. At
    // 4900 ms it must still be waiting; another 100 ms bring it to 5000 and it ends with false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(testing.isReady());
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(runTask(std::move(testing))) << "the receive limit of 5 s on the clock";
}

// A blank host ends silently, with no toast, while a bad host and a bad port have a hint each. The
// port row uses a valid host, so that it gets as far as the port check.
TEST_F(PrivateCloudTest, ChecksStopBeforeTheTest) {
    RecordedNavigation navigation;
    auto logic = openLogic();
    struct Row {
        const char* host;
        const char* port;
        QString toast;
    } rows[] = {
        {"   ", "", QString()},
        {"-bad", "", iw::tr(QStringLiteral("assistant_private_cloud_invalid_host_hint"))},
        {"cloud.example", "65536", iw::tr(QStringLiteral("assistant_private_cloud_invalid_port_hint"))},
    };
    for (const Row& row : rows) {
        // Without this the toast of the row before would be read again.
        ui::EasyFloat::instance().dismiss();
        logic->setHostText(QString::fromLatin1(row.host));
        logic->setPortText(QString::fromLatin1(row.port));
        runTask(logic->saveServerIp());
        EXPECT_EQ(lastToastText(), plain(row.toast)) << row.host;
    }
    EXPECT_TRUE(cloud.requests().empty());
}

// Removing the logic is what closes it, and the sign-in state at that moment decides about the
// base address. Signed out, the public one comes back; signed in, the private one has to stay, as
// the session belongs to that server.
TEST_F(PrivateCloudTest, ClosingSignedOutRestoresThePublicBaseAndSignedInKeepsThePrivateOne) {
    RecordedNavigation navigation;
    // The returned pointer is a temporary, but the registry holds the logic too, so it stays open
    // until the removal in the next line.
    runTask(logicForCloud()->saveServerIp());
    DependencyRegistry::instance().remove<L>({}, RemoveMode::force);
    EXPECT_EQ(HttpManager::_getInstance().client().options().baseUrl, F::publicBaseUrl());

    runTask(logicForCloud()->saveServerIp());
    // Must come before the removal, which looks at the sign-in state as it runs.
    signIn();
    DependencyRegistry::instance().remove<L>({}, RemoveMode::force);
    EXPECT_EQ(HttpManager::_getInstance().client().options().baseUrl, origin() + QStringLiteral("/api/"));
}

TEST_F(PrivateCloudTest, ThePageBindsItsFieldsAndABlankHostDoesNothing) {
    RecordedNavigation navigation;
    runTask(settings->setPrivateCloudUrl(QStringLiteral("http://cloud.example:9000")).wait());
    {
        PrivateCloudPage page;
        page.resize(393, 720);
        page.show();
        EXPECT_TRUE(DependencyRegistry::instance().isRegistered<PrivateCloudLogic>());
        EXPECT_EQ(page.hostField()->text(), QStringLiteral("cloud.example"));
        EXPECT_EQ(page.portField()->text(), QStringLiteral("9000"));
        EXPECT_FALSE(page.httpsBox()->isChecked());
        EXPECT_EQ(page.schemeLabel()->text(), QStringLiteral("http://"));
        // The placeholder is the default port of the chosen scheme and follows the box, 80 or 443,
        // even while the field holds 9000.
        EXPECT_EQ(page.portField()->placeholderText(), QStringLiteral("80"));
        saveScreenshot(page, QStringLiteral("private_cloud.png"));

        page.httpsBox()->setChecked(true);
        EXPECT_EQ(page.schemeLabel()->text(), QStringLiteral("https://"));
        EXPECT_EQ(page.portField()->placeholderText(), QStringLiteral("443"));
        page.hostField()->setText(QString());
        EXPECT_FALSE(page.connectButton()->isEnabled());
        // The button checks for empty text alone, so three spaces enable it; the blank host is
        // caught after the click, in the logic.
        page.hostField()->setText(QStringLiteral("   "));
        EXPECT_TRUE(page.connectButton()->isEnabled());
        page.connectButton()->click();
        // The click may start work that runs on the event loop, so a few rounds are given for a
        // request or a toast to turn up before their absence is checked.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(cloud.requests().empty());
        EXPECT_EQ(lastToastText(), QString());
    }
    // Checked outside the inner block, because the page removes its logic when it is destroyed
    // there.
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<PrivateCloudLogic>()) << "the page took its controller along";
}

}  // namespace
}  // namespace iw::assistant::test
