/*
 * Checks the packet codec, the address, the back-off and the whole client. The client tests use a
 * scripted peer for the network and a fake clock for the timers: waitUntil() lets connections and
 * frames arrive, clock.advance() makes time-outs and back-offs due. A test therefore waits for the
 * peer's effect before it moves the clock, then checks the recorded events, which stand in firing
 * order.
 */
#include "socketio/packet.h"
#include "socketio/socketio_client.h"

#include "test_support/fake_clock.h"
#include "test_support/scripted_eio_peer.h"
#include "test_support/wait_until.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace iw::sio {
namespace {

using namespace std::chrono_literals;
using test::ScriptedEioPeer;
using test::waitUntil;

// Server events such as ServerMessage are absent, so a test that adds its own handler for one does
// not alter the recorded list.
const char* const systemEvents[] = {"connecting", "connect", "connect_timeout", "connect_error", "reconnect_attempt",
                                    "reconnecting", "reconnect_error", "reconnect", "reconnect_failed", "error",
                                    "disconnect", "ping", "pong"};

// A client on the scripted peer that writes down every system event as "name" or "name:data".
class SocketTest : public ::testing::Test {
protected:
    // The client's constructor takes its timers from clock(), so the fake one must be installed
    // before makeClient().
    void SetUp() override { clock.install(); }

    // r = 0.8 makes the first back-off 3000 ms: 5000 less a deviation of 2000, since the digit 8
    // is even.
    void makeClient(double random = 0.8) {
        SocketOptions options;
        options.random = [random] { return random; };
        client = std::make_unique<SocketIoClient>(peer.origin(), QueryItems{{"token", "t"}}, options);
        for (const char* name : systemEvents) {
            client->on(QString::fromLatin1(name), [this, name](const nlohmann::ordered_json& data) {
                // Strings are written without JSON quotes and other values as JSON, as in
                // disconnect:ping timeout and reconnect_attempt:1.
                events << (data.is_null() ? QString::fromLatin1(name)
                                          : QString::fromLatin1(name) + QLatin1Char(':') +
                                                QString::fromStdString(data.is_string() ? data.get<std::string>() : data.dump()));
            });
        }
    }

    void connected() {
        makeClient();
        client->connect();
        ASSERT_TRUE(waitUntil([&] { return client->isConnected(); }));
    }

    // Searches the whole history, so an event recorded earlier satisfies it at once.
    bool seen(const QString& event) { return waitUntil([&] { return events.contains(event); }); }

    // Members are destroyed in reverse order, so the client goes before the peer and the clock it
    // depends on.
    test::FakeClock clock;
    ScriptedEioPeer peer;
    std::unique_ptr<SocketIoClient> client;
    QStringList events;
};

// The text null stands for no data. The 17 in 4217 is an acknowledgement id and is skipped;
// another namespace and a name that is not a string both give ignored.
TEST(SocketPackets, DecodeTheFramesOfTheDefaultNamespace) {
    struct Row {
        const char* frame;
        FrameKind kind;
        const char* name;
        const char* data;
    } rows[] = {
        {R"(0{"sid":"a","pingInterval":25000})", FrameKind::open, "", R"({"sid":"a","pingInterval":25000})"},
        {"3", FrameKind::pong, "", "null"},
        {"6", FrameKind::noop, "", "null"},
        {"40", FrameKind::connect, "", "null"},
        {"41", FrameKind::disconnect, "", "null"},
        {R"(42["ServerMessage","{\"a\":1}"])", FrameKind::event, "ServerMessage", R"("{\"a\":1}")"},
        {R"(4217["to-do",{"id":2}])", FrameKind::event, "to-do", R"({"id":2})"},
        {R"(42["morvo_ping"])", FrameKind::event, "morvo_ping", "null"},
        {R"(44"Authentication error")", FrameKind::error, "", R"("Authentication error")"},
        {R"(42/chat,["x",1])", FrameKind::ignored, "", "null"},
        {"42[1]", FrameKind::ignored, "", "null"},
        {"", FrameKind::ignored, "", "null"},
    };
    for (const Row& row : rows) {
        const Frame frame = decodeFrame(QString::fromUtf8(row.frame));
        EXPECT_EQ(frame.kind, row.kind) << row.frame;
        EXPECT_EQ(frame.eventName, QString::fromUtf8(row.name)) << row.frame;
        EXPECT_EQ(frame.data.dump(), row.data) << row.frame;
    }
    const nlohmann::ordered_json data = "Received";
    EXPECT_EQ(encodeEvent(QStringLiteral("ClientMessage"), &data), QStringLiteral(R"(42["ClientMessage","Received"])"));
    EXPECT_EQ(encodeEvent(QStringLiteral("morvo_ping"), nullptr), QStringLiteral(R"(42["morvo_ping"])"));
}

TEST(SocketAddress, AddsTheEngineParametersAndEncodesEachValue) {
    const QUrl address = socketAddress(QUrl(QStringLiteral("https://push.example.test")),
                                       {{"token", "a&b+c d"}, {"type", "WINDOWSc1"}, {"sign", "Ab9"}});
    EXPECT_EQ(address.toString(QUrl::FullyEncoded),
              QStringLiteral("wss://push.example.test/socket.io/?token=a%26b%2Bc%20d&type=WINDOWSc1&sign=Ab9&EIO=3&transport=websocket"));
    // Reading the item back gives the whole value, so its & did not split the query.
    EXPECT_EQ(QUrlQuery(address).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), QStringLiteral("a&b+c d"));
}

// The defaults set delay and cap both to 5000, so only attempt 1 can come out shorter: {1, 0.2} is
// 5000 - 500, while {2, 0.99} is 10000 + 4950, capped. From attempt 2 the base is at least 10000
// and the deviation takes off less than half.
TEST(ReconnectDelay, DoublesMovesByChanceAndCaps) {
    const ReconnectPolicy policy;
    struct Row {
        int attempt;
        double random;
        long long expected;
    } rows[] = {{1, 0.8, 3000}, {1, 0.2, 4500}, {1, 0.5, 5000}, {1, 0.0, 5000},
                {2, 0.99, 5000}, {2, 0.0, 5000}, {3, 0.8, 5000}, {5, 0.2, 5000}};
    for (const Row& row : rows)
        EXPECT_EQ(reconnectDelay(row.attempt, row.random, policy).count(), row.expected)
            << "attempt " << row.attempt << " r " << row.random;
}

TEST_F(SocketTest, ConnectsExchangesEventsAndSaysGoodbyeOnClose) {
    connected();
    EXPECT_EQ(events, (QStringList{"connecting", "connect"}));
    const QUrl request = peer.requestUrls().at(0);
    EXPECT_EQ(request.path(), QStringLiteral("/socket.io/"));
    EXPECT_EQ(request.query(), QStringLiteral("token=t&EIO=3&transport=websocket"));

    nlohmann::ordered_json pushed;
    client->on(QStringLiteral("ServerMessage"), [&](const nlohmann::ordered_json& data) { pushed = data; });
    peer.send(QStringLiteral(R"(42["ServerMessage","{\"k\":1}"])"));
    ASSERT_TRUE(waitUntil([&] { return !pushed.is_null(); }));
    EXPECT_EQ(pushed, "{\"k\":1}");

    client->emitEvent(QStringLiteral("ClientMessage"), "Received");
    client->close();
    // 41 is sent behind the event, and both must still reach the peer after the client has let go
    // of the socket.
    ASSERT_TRUE(waitUntil([&] { return peer.received().size() == 2; }));
    EXPECT_EQ(peer.received(), (QStringList{R"(42["ClientMessage","Received"])", "41"}));
    EXPECT_EQ(events.last(), QStringLiteral("disconnect:io client disconnect"));
    // Longer than the 5000 ms cap, so a scheduled attempt would have started by now.
    clock.advance(60s);
    EXPECT_EQ(peer.connectionCount(), 1) << "our own close does not reconnect";
}

TEST_F(SocketTest, PingsOnTheIntervalAndDropsTheTransportWithoutPong) {
    // These handshake values replace the client's defaults of 25000 and 5000 ms.
    peer.setGreeting(ScriptedEioPeer::openPacket(10000, 4000));
    connected();
    clock.advance(10s);
    ASSERT_TRUE(seen("pong"));
    EXPECT_EQ(peer.received(), QStringList{"2"});
    EXPECT_EQ(events.mid(2), (QStringList{"ping", "pong"}));

    peer.setAnswersPings(false);
    clock.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return peer.received().size() == 2; }));
    // The pong time-out is 4000 ms; one millisecond short of it the connection still stands.
    clock.advance(3999ms);
    EXPECT_TRUE(client->isConnected());
    clock.advance(1ms);
    EXPECT_EQ(events.last(), QStringLiteral("disconnect:ping timeout"));
    clock.advance(3000ms);
    EXPECT_TRUE(events.contains("reconnect_attempt:1")) << "a ping time-out reconnects";
    ASSERT_TRUE(seen("reconnect:1"));
    ASSERT_TRUE(seen("connect"));
    EXPECT_EQ(peer.connectionCount(), 2);
    EXPECT_EQ(peer.requestUrls()[1], peer.requestUrls()[0]) << "the same address";
}

TEST_F(SocketTest, NoOpenPacketWithinTwentySecondsIsAConnectTimeout) {
    // With an empty greeting no open packet comes, so the client's own timer has to end the
    // opening.
    peer.setGreeting(QString());
    makeClient();
    client->connect();
    ASSERT_TRUE(waitUntil([&] { return peer.connectionCount() == 1; }));
    clock.advance(19999ms);
    EXPECT_EQ(events, QStringList{"connecting"});
    clock.advance(1ms);
    // The time-out is reported first and then counted as a failed opening; the first reconnection
    // still waits for the clock.
    EXPECT_EQ(events, (QStringList{"connecting", "connect_timeout:20000", "connect_error:timeout"}));
}

TEST_F(SocketTest, BacksOffFiveTimesThenGivesUp) {
    peer.stopListening();
    makeClient(0.8);
    client->connect();
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; }));
    // The error text comes from the socket, so just the event name is compared.
    EXPECT_TRUE(events.value(1).startsWith(QLatin1String("connect_error"))) << events.value(1).toStdString();

    // For attempt 2, 10000 - 4000 = 6000 is already above the cap of 5000.
    const std::chrono::milliseconds delays[] = {3000ms, 5000ms, 5000ms, 5000ms, 5000ms};
    for (int attempt = 1; attempt <= 5; ++attempt) {
        const QString started = QStringLiteral("reconnect_attempt:%1").arg(attempt);
        clock.advance(delays[attempt - 1] - 1ms);
        EXPECT_FALSE(events.contains(started)) << attempt;
        clock.advance(1ms);
        EXPECT_TRUE(events.contains(started)) << attempt;
        EXPECT_TRUE(events.contains(QStringLiteral("reconnecting:%1").arg(attempt)));
        // The next wait is armed only when this failure arrives, so the clock must not move
        // earlier.
        ASSERT_TRUE(waitUntil([&] { return events.filter(QStringLiteral("reconnect_error")).size() == attempt; }));
    }
    EXPECT_EQ(events.last(), QStringLiteral("reconnect_failed"));
    // The peer is reachable again, so the silence that follows shows that the client gave up.
    peer.listenAgain();
    clock.advance(60s);
    EXPECT_FALSE(events.contains("reconnect_attempt:6"));
    EXPECT_EQ(peer.connectionCount(), 0);
}

TEST_F(SocketTest, TheServerEndsTheSessionOrTheTransport) {
    connected();
    peer.dropConnections();
    ASSERT_TRUE(seen("disconnect:transport close"));
    clock.advance(3000ms);
    ASSERT_TRUE(seen("reconnect:1"));
    // reconnect fires on the open packet, before the connect frame, so that frame needs its own
    // wait.
    ASSERT_TRUE(waitUntil([&] { return client->isConnected(); }));

    peer.send(QStringLiteral("41"));
    ASSERT_TRUE(seen("disconnect:io server disconnect"));
    clock.advance(60s);
    EXPECT_EQ(peer.connectionCount(), 2) << "the server's disconnect does not reconnect";
}

TEST_F(SocketTest, TheServersRefusalArrivesAsError) {
    peer.setGreeting(ScriptedEioPeer::openPacket(25000, 5000), false);
    makeClient();
    client->connect();
    ASSERT_TRUE(waitUntil([&] { return peer.connectionCount() == 1; }));
    peer.send(QStringLiteral(R"(44"Authentication error")"));
    ASSERT_TRUE(seen("error:Authentication error"));
    // The transport may be open, but an error frame does not make the client connected.
    EXPECT_FALSE(client->isConnected());
}

}  // namespace
}  // namespace iw::sio
