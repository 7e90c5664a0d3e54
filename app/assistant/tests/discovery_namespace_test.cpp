// A discovery broadcast end to end: a child run of this program in a network namespace of its
// own, where the loopback device carries 10.77.0.1/24 and the fake tablet answers broadcasts.

#include "assistant/device_manager/device_database.h"
#include "assistant/device_manager/tablet_discovery.h"
#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "assistant/ui/page/tablet_link_routes.h"
#include "tablet_link_fixture.h"
#include "test_support/fake_clock.h"

#include <QProcess>

namespace iw::assistant::test {
namespace {

// Set by the parent test and inherited through unshare and sh; its presence alone tells a run that
// it is the child inside the namespace.
constexpr const char* kInNamespace = "IW_DISCOVERY_NETNS";

// Reports the one address that the child's shell command puts on the loopback device. The two must
// agree, or the broadcast goes to an address the namespace does not have.
class NamespaceAdapters final : public AdapterSource {
public:
    QCoro::Task<std::optional<std::vector<AdapterInfoEntity>>> getAdaptersInfo() override {
        AdapterInfoEntity adapter;
        adapter.ip = QStringLiteral("10.77.0.1");
        adapter.broadcast = QStringLiteral("10.77.0.255");
        co_return std::vector<AdapterInfoEntity>{adapter};
    }
};

// Starts this same program again under unshare, where -r maps the user to root and -n gives a new
// network, so addresses can be set without real privileges. The filter limits the child to the
// suite below.
TEST(DiscoveryNamespace, TheBroadcastReachesATabletInANetworkNamespace) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInNamespace), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // One stream for both channels, so the messages below carry the child's whole output.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-rn"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("ip link set lo up && ip addr add 10.77.0.1/24 brd 10.77.0.255 dev lo && exec \"$0\" "
                                "--gtest_filter=DiscoveryNamespaceChild.*"),
                 QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(child.waitForStarted()) << "no network namespace: unshare (util-linux) cannot be started";
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << "no network namespace, or the run inside failed:\n" << output.toStdString();
    // An exit code of 0 is not enough: a run whose test was skipped, or whose filter matched
    // nothing, also exits with 0. The count proves that the test body ran.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

class DiscoveryNamespaceChild : public TabletLinkTest {
public:
    // In an ordinary run the skip keeps the test body from running, but GoogleTest still calls
    // TearDown, which therefore checks the same variable before undoing anything.
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(kInNamespace)) GTEST_SKIP() << "runs inside the namespace of the test above";
        TabletLinkTest::SetUp();
        tabletLinkPorts().discovery = broadcastTablet.port();
        setAdapterSource(std::make_shared<NamespaceAdapters>());
        clock.install();
    }
    void TearDown() override {
        if (!qEnvironmentVariableIsSet(kInNamespace)) return;
        // The page logic is removed first, while the clock and adapters it works with are still
        // installed.
        DependencyRegistry::instance().remove<DirectTransferLogic>({}, RemoveMode::force);
        setClock(nullptr);
        setAdapterSource(nullptr);
        TabletLinkTest::TearDown();
    }
    iw::test::FakeDiscoveryResponder broadcastTablet{QHostAddress(QHostAddress::AnyIPv4)};
    iw::test::FakeClock clock;
};

TEST_F(DiscoveryNamespaceChild, TheTransferPageListsTheTabletThatAnswersTheBroadcast) {
    broadcastTablet.answerWith({iw::test::FakeDiscoveryResponder::Answer{"Tab,SN1,12,a,b,c", QHostAddress()}});
    std::optional<routing::RouteEntry> entry = tabletLinkRoute(QStringLiteral("/transfer"));
    entry->binding();
    std::unique_ptr<QWidget> page(entry->page(routing::parseRoute(QStringLiteral("/transfer"))));
    auto logic = DependencyRegistry::instance().find<DirectTransferLogic>();
    ASSERT_TRUE(waitUntil([&] { return logic->scanList().size() == 1; }));
    // The answer text holds no address, so this one is not read from it.
    EXPECT_EQ(logic->scanList()[0].address, QStringLiteral("10.77.0.1"));
    EXPECT_EQ(broadcastTablet.requests().size(), 1);
    // A second run within 500 ms is dropped; one after them probes again.
    runTask(logic->searchDevice());
    // Exactly 500 ms is already enough; the fake clock makes the limit exact and saves a real
    // wait.
    clock.advance(std::chrono::milliseconds(500));
    ASSERT_FALSE(logic->searching());
    runTask(logic->searchDevice());
    ASSERT_TRUE(waitUntil([&] { return broadcastTablet.requests().size() >= 2 && logic->scanList().size() == 1; }));
    // One request from opening the page and one from the last search: the search in between sent
    // nothing. The list still has one entry, so the tablet is not added twice.
    EXPECT_EQ(broadcastTablet.requests().size(), 2);
}

}  // namespace
}  // namespace iw::assistant::test
