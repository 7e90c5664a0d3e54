/*
 * Checks how the push client signs, chooses its host, connects, reports its state and closes,
 * against a scripted peer. SetUp installs the fake clock, sets the peer's greeting and makes the
 * client, in that order; a test then changes the server settings it needs before it connects,
 * because the client reads them through callbacks. Packets travel in real time and are awaited
 * with waitUntil, while timeouts and reconnections happen only when the clock is advanced. Results
 * are read from the recorded states, the log and what the peer received.
 */
#include "lib_base/push_address.h"
#include "lib_base/socket_status.h"
#include "push_socket_fixture.h"

#include "test_support/log_tail.h"
#include "test_support/scripted_eio_peer.h"
#include "test_support/wait_until.h"

namespace iw::test {
namespace {

using namespace std::chrono_literals;

// The client against the scripted peer, whose heartbeat is slow enough to stay out of the way.
class PushClientTest : public PushClientFixture {
protected:
    void SetUp() override {
        PushClientFixture::SetUp();
        peer.setGreeting(ScriptedEioPeer::openPacket(600000, 60000));
        makeClient(peer.origin());
    }

    void connectAndWait() {
        client->connect();
        ASSERT_TRUE(waitUntil([&] { return client->isConnected(); }));
    }

    // TearDown resets the client before this member is destroyed, so the peer outlives the
    // connection to it.
    ScriptedEioPeer peer;
};

TEST(PushService, SignsWithTheKeysCharactersAndKeepsOnlyLettersAndDigits) {
    FakeClock clock;
    clock.install();
    // The random code is the current time in milliseconds as text, so a fixed clock makes the
    // second signature repeatable.
    clock.setNow(TimePoint(std::chrono::milliseconds(1700000000006)));
    EXPECT_EQ(push_service::random(), QStringLiteral("1700000000006"));
    // The two expected signatures have 42 and 40 characters: how many are dropped depends on the
    // signed data, so callers cannot count on a fixed length.
    EXPECT_EQ(push_service::signData(QStringLiteral("tok_WINDOWSc1d2_1700000000000"), testSigningKey),
              QStringLiteral("MfdM3VoKYKd9LXemoDitx8GVT57VSVOb3elPgHs7qk"));
    EXPECT_EQ(push_service::signData(QStringLiteral("tok_WINDOWSc1d2_") + push_service::random(), testSigningKey),
              QStringLiteral("7lSMyRUNUxkLG1Af687AYrKOeClPyEkEnGJgUWc0"));
}

// Pins the numbers as well as the names: a member inserted before syncFail would move it from 9.
TEST(SocketStatus, NamesItsTenMembers) {
    EXPECT_EQ(socketStatusText(SocketStatus::connectSuccess), QStringLiteral("SocketStatus.connectSuccess"));
    EXPECT_EQ(static_cast<int>(SocketStatus::connecting), 1);
    EXPECT_EQ(socketStatusText(SocketStatus::syncFail), QStringLiteral("SocketStatus.syncFail"));
    EXPECT_EQ(static_cast<int>(SocketStatus::syncFail), 9);
}

// An expected value of nullptr stands for the peer's own origin, which is known only at run time.
// The API address must match exactly: without its final slash the com address is an unknown
// baseUrl.
TEST_F(PushClientTest, ChoosesThePushHostOfTheServer) {
    struct Row {
        const char* baseUrl;
        bool isPrivate;
        std::optional<QString> privateCloudUrl;
        const char* expected;  // a host, or the error
    } rows[] = {
        {"https://api.cn.example.test/api/", false, {}, nullptr},
        {"https://api.test-com.example.test/api/", false, {}, "https://push.test-com.example.test"},
        {"https://api.test-cn.example.test/api/", false, {}, "https://push.test-cn.example.test"},
        {"https://api.com.example.test/api/", false, {}, "https://push.com.example.test"},
        {"https://private.example.test/api/", true, QStringLiteral("https://push.private.example.test"),
         "https://push.private.example.test"},
        {"https://api.com.example.test/api", false, {}, "unknown baseUrl"},
        {"https://private.example.test/api/", true, {}, "missing value: privateCloudUrl"},
    };
    for (const Row& row : rows) {
        baseUrl = QString::fromLatin1(row.baseUrl);
        isPrivate = row.isPrivate;
        privateCloudUrl = row.privateCloudUrl;
        const QString expected = row.expected ? QString::fromLatin1(row.expected) : peer.origin().toString();
        // A returned host and an error text are compared with the same expected string, so a row
        // that throws instead of returning, or the reverse, fails too.
        try {
            EXPECT_EQ(_getSocketUrl(sources(peer.origin())), expected) << row.baseUrl;
        } catch (const PushAddressError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), expected) << row.baseUrl;
        }
    }
}

TEST_F(PushClientTest, APrivateCloudConnectsToItsAddressWithTheSameQuery) {
    baseUrl = QStringLiteral("https://private.example.test/api/");
    isPrivate = true;
    // The peer plays the private cloud here, so a connection arriving at it proves that this
    // address was used instead of the push host list.
    privateCloudUrl = peer.origin().toString();
    connectAndWait();
    const QUrl address = peer.requestUrls().at(0);
    QStringList keys;
    for (const auto& [key, value] : QUrlQuery(address).queryItems()) keys << key;
    // The client supplies the first four keys; EIO and transport are added by the socket layer.
    EXPECT_EQ(keys, (QStringList{"token", "type", "random", "sign", "EIO", "transport"}));
    EXPECT_EQ(queryValue(address, "token"), testToken);
    EXPECT_EQ(queryValue(address, "type"), QStringLiteral("WINDOWSc1d2"));
    EXPECT_EQ(queryValue(address, "random"), client->getRandomCode());
    // The signed text is token, type and random code joined by underscores, using the same code
    // that was sent as random.
    EXPECT_EQ(queryValue(address, "sign"),
              push_service::signData(testToken + QStringLiteral("_WINDOWSc1d2_") + client->getRandomCode(), testSigningKey));
}

TEST_F(PushClientTest, AnUnknownServerFailsAfterTheOldSocketClosed) {
    connectAndWait();
    // The lost connection leaves the old socket waiting to reconnect, which the coming connect has
    // to end.
    peer.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return client->state() == SocketManagerClient::disconnected; }));
    baseUrl = QStringLiteral("https://elsewhere.example.test/api/");
    EXPECT_THROW(
        {
            try {
                // The error text is checked inside and the exception thrown again, because
                // EXPECT_THROW looks only at its type.
                client->connect();
            } catch (const PushAddressError& error) {
                EXPECT_STREQ(error.what(), "unknown baseUrl");
                throw;
            }
        },
        PushAddressError);
    // The first reconnection would be due after 3 s, so 10 s are enough to reveal a socket that is
    // still trying.
    clock.advance(10s);
    EXPECT_EQ(peer.connectionCount(), 1) << "the old socket no longer reconnects";
}

TEST_F(PushClientTest, ConnectWhileConnectedKeepsTheSocketAndItsRandomCode) {
    connectAndWait();
    EXPECT_EQ(states, (std::vector<int>{1, 2}));
    const QString random = client->getRandomCode();
    LogTail tail;
    // The random code comes from the clock, so without this step a newly made code would equal the
    // old one and the check would prove nothing.
    clock.advance(1ms);
    client->connect();
    EXPECT_EQ(client->getRandomCode(), random);
    EXPECT_EQ(tail.matching(QStringLiteral("current state:state=2 isConnect=true,can't connect")).size(), 1);
    // Gives a second connection, had one been started, the chance to show before the count is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.connectionCount(), 1);
}

TEST_F(PushClientTest, TheLastUnsubscribedNameClosesTheSocket) {
    LogTail tail;
    client->addEvent(QStringLiteral("ServerMessage"));
    client->addEvent(QStringLiteral("to-do"));
    connectAndWait();
    peer.send(QStringLiteral(R"(42["ServerMessage","{\"file\":1}"])"));
    ASSERT_TRUE(waitUntil([&] { return peer.received().contains(R"(42["ClientMessage","Received"])"); }));

    // One name is still subscribed, so the socket stays open; removing the second closes it.
    client->disconnect(QStringLiteral("to-do"));
    EXPECT_TRUE(client->isConnected());
    client->disconnect(QStringLiteral("ServerMessage"));
    // 41 is the Socket.IO disconnect packet: the client says goodbye and does not just drop the
    // line.
    ASSERT_TRUE(waitUntil([&] { return peer.received().contains("41"); }));
    EXPECT_EQ(client->state(), SocketManagerClient::disconnected);

    connectAndWait();
    client->stop();
    EXPECT_EQ(tail.matching(QStringLiteral(") - stop")).size(), 1);
    // The count covers both connections, one packet from the last disconnect and one from stop.
    ASSERT_TRUE(waitUntil([&] { return peer.received().count("41") == 2; }));

    // After the whole life of two connections the log holds neither token nor signature.
    const QString logged = tail.lines().join(QLatin1Char('\n'));
    EXPECT_FALSE(logged.contains(testToken));
    // Each connection has its own signature, so every address requested is checked.
    for (const QUrl& address : peer.requestUrls()) EXPECT_FALSE(logged.contains(queryValue(address, "sign")));
}

TEST_F(PushClientTest, ServerHeartbeatsPushTheFreshConnectBack) {
    connectAndWait();
    LogTail tail;
    const auto connects = [&] { return tail.matching(QStringLiteral("connect ======================================null")).size(); };
    const auto heartbeat = [&](int expectedTasks) {
        peer.send(QStringLiteral(R"(42["morvo_ping"])"));
        // Waits for the client's log line, so that the heartbeat has restarted the timer before
        // the clock moves.
        ASSERT_TRUE(waitUntil([&] { return tail.matching(QStringLiteral("reconnectTask ==")).size() == expectedTasks; }));
    };
    heartbeat(1);
    // The second heartbeat at 20 s moves the fresh connect from 32 s to 20 + 32 = 52 s. The steps
    // below stop 1 ms before that and then reach it.
    clock.advance(20s);
    heartbeat(2);
    clock.advance(32s - 1ms);
    EXPECT_EQ(connects(), 0);
    clock.advance(1ms);
    EXPECT_EQ(connects(), 1);
    // No further heartbeat arrives, so no other connect is scheduled.
    clock.advance(200s);
    EXPECT_EQ(connects(), 1);
}

TEST_F(PushClientTest, NoOpenPacketInTwentySecondsIsStateZeroAndTellsTheListeners) {
    // The peer accepts the connection but sends no open packet, which leaves the client waiting in
    // state 1.
    peer.setGreeting(QString());
    std::vector<std::string> errors;
    client->addEvent(QStringLiteral("ServerMessage"));
    client->setListener(QStringLiteral("ServerMessage"),
                        {[&](const nlohmann::ordered_json& error) { errors.push_back(error.dump()); }, {}});
    client->connect();
    // The connection must have reached the peer before the clock jumps to the time limit.
    ASSERT_TRUE(waitUntil([&] { return peer.connectionCount() == 1; }));
    clock.advance(20s);
    // State 0 is reported twice for one timeout, so a receiver of stateChanged must accept
    // repeated values.
    EXPECT_EQ(states, (std::vector<int>{1, 0, 0}));
    // The quotes belong to the expected text, since dump() writes the error as a JSON string.
    EXPECT_EQ(errors, std::vector<std::string>{R"("timeout")"});
}

}  // namespace
}  // namespace iw::test
