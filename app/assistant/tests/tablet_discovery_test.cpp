#include "assistant/device_manager/tablet_discovery.h"
#include "assistant/ui/page/input_ip/input_ip_logic.h"
#include "tablet_link_fixture.h"
#include "test_support/fake_clock.h"

namespace iw::assistant::test {
namespace {

using Answer = iw::test::FakeDiscoveryResponder::Answer;

AdapterInfoEntity adapter(const char* ip, const char* broadcast) {
    AdapterInfoEntity made;
    made.ip = QString::fromLatin1(ip);
    made.broadcast = QString::fromLatin1(broadcast);
    return made;
}

TEST(DiscoveryTargets, ProbesOnlyBroadcastsOfPrivateAdapters) {
    const std::vector<AdapterInfoEntity> adapters = {
        adapter("10.0.0.5", "10.0.0.255"),     adapter("172.32.0.1", "172.32.0.255"), adapter("172.16.4.2", "172.16.255.255"),
        adapter("169.254.3.3", "169.254.255.255"), adapter("8.8.8.8", "8.8.8.255"),   adapter("192.168.0.7", "192.168.0.255"),
        adapter("192.168.1.2", ""),
    };
    EXPECT_EQ(discoveryTargets(adapters),
              (QStringList{QStringLiteral("10.0.0.255"), QStringLiteral("172.16.255.255"), QStringLiteral("192.168.0.255")}));
}

TEST(DiscoveryReply, ReadsNameSerialAndVersionOfSixOrMoreFields) {
    const QHostAddress sender(QStringLiteral("192.168.1.20"));
    const std::optional<DeviceEntity> device = parseDiscoveryReply("Tab,SN1,12,a,b,c", sender, 8100);
    ASSERT_TRUE(device);
    // The address and port come from the arguments and not from the reply, and the token stays
    // null.
    EXPECT_EQ(device->toJson().dump(),
              R"({"deviceName":"Tab","address":"192.168.1.20","port":8100,"sn":"SN1","version":12,"token":null})");
    // A version that is not a number costs only the version, while fewer than six fields cost the
    // whole device.
    EXPECT_EQ(parseDiscoveryReply("Tab,SN1,x1,a,b,c", sender, 8100)->version, std::nullopt);
    // Fields are taken by position, so the name ends at the first comma.
    EXPECT_EQ(parseDiscoveryReply("A,B,SN1,12,a,b", sender, 8100)->deviceName, QStringLiteral("A"));
    EXPECT_FALSE(parseDiscoveryReply("Tab,SN1,12,a,b", sender, 8100));
}

class SingleSendTest : public TabletLinkTest {
public:
    void SetUp() override {
        TabletLinkTest::SetUp();
        clock.install();
    }
    void TearDown() override {
        setClock(nullptr);
        TabletLinkTest::TearDown();
    }
    // Starts the probe of 127.0.0.1 and waits until the fake has its request.
    void start() {
        // The member keeps the task alive after start() has returned. The probe runs at once up to
        // its first wait.
        running = runProbe();
        // Also stops when the probe has ended early, so a quick failure does not use up the wait.
        EXPECT_TRUE(waitUntil([&] { return !responder.requests().isEmpty() || ended; }));
    }
    QCoro::Task<> runProbe() {
        try {
            device = co_await InputIpLogic::singleSend(QStringLiteral("127.0.0.1"));
        } catch (...) {
            // Kept for the test to rethrow, so that ended is set after a failure as well and no
            // wait hangs on it.
            failure = std::current_exception();
        }
        ended = true;
    }
    QCoro::Task<> running;
    std::optional<DeviceEntity> device;
    std::exception_ptr failure;
    bool ended = false;
    iw::test::FakeClock clock;
};

TEST_F(SingleSendTest, TheFirstReplyOfTheProbedAddressIsTheDevice) {
    responder.answerWith({Answer{"Tab,SN1,12,a,b,c"}});
    start();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    ASSERT_TRUE(device);
    // Exactly one request is sent, with exactly these bytes.
    EXPECT_EQ(responder.requests(), QList<QByteArray>{"Inkwarden_Tandro_Peer_Rquest"});
    EXPECT_EQ(device->deviceName, QStringLiteral("Tab"));
    EXPECT_EQ(device->address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(device->port, responder.port());
    EXPECT_EQ(device->sn, QStringLiteral("SN1"));
    EXPECT_EQ(device->version, 12);
    EXPECT_EQ(device->token, std::nullopt);
}

TEST_F(SingleSendTest, AnInvalidFirstDatagramFailsAtOnce) {
    // Five and three fields are both too few. The valid answer queued behind each must not rescue
    // the probe.
    for (const QByteArray& reply : {QByteArray("Tab,SN1,12,a,b"), QByteArray("Tab,SN1,12")}) {
        responder.answerWith({Answer{reply}, Answer{"Tab,SN1,12,a,b,c"}});
        // Clears the outcome of the round before, which would otherwise pass for this one's.
        ended = false;
        device.reset();
        failure = nullptr;
        start();
        ASSERT_TRUE(waitUntil([&] { return ended; })) << reply.constData();
        EXPECT_FALSE(device);
        EXPECT_THROW(std::rethrow_exception(failure), NoDeviceError);
    }
}

TEST_F(SingleSendTest, SilenceAndOtherSendersEndInTheTimeOut) {
    // A datagram of 127.0.0.2 is not the probed tablet's: the wait goes on until 5 s have passed.
    responder.answerWith({Answer{"Tab,SN1,12,a,b,c", QHostAddress(QStringLiteral("127.0.0.2"))}});
    start();
    // One millisecond short of the limit: 4999 + 1 = 5000 ms, so the step further down is the one
    // that ends the wait.
    clock.advance(std::chrono::milliseconds(4999));
    // Delivers events already queued, so a probe that ended too early would show in the next
    // check.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ended);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(device);
    EXPECT_THROW(std::rethrow_exception(failure), NoDeviceError);
}

}  // namespace
}  // namespace iw::assistant::test
