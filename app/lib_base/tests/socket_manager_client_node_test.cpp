// The push client against the real socket.io 2.5.1 server of tests/peers.
#include "push_socket_fixture.h"

#include "test_support/node_socketio_peer.h"
#include "test_support/wait_until.h"

namespace iw::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;

// Tests the client over real connections to a Node process. Network traffic takes real time and is
// awaited with waitUntil or waitFor, while the client's timers move only with clock.advance, so
// each step must be awaited before the clock moves on.
class NodePeerTest : public PushClientFixture {
protected:
    // Skipping returns before the clock is installed. TearDown still runs then, and resetting the
    // empty client pointer does nothing.
    void SetUp() override {
        if (!NodeSocketIoPeer::available()) GTEST_SKIP() << "node or the npm peers (scripts/install-deps.sh) are missing";
        PushClientFixture::SetUp();
    }

    // The default ping interval of 600000 ms is longer than any time these tests let pass, so no
    // heartbeat mixes with the messages they count.
    NodePeerSettings settings(int pingInterval = 600000) const {
        return {QString::fromLatin1(testSigningKey), testToken, testClientId, pingInterval, 600000};
    }

    // Subscribes and listens to every pushed event name, writing down what arrives.
    void listenToAll() {
        for (const QString& name : {QStringLiteral("ServerMessage"), QStringLiteral("to-do"), QStringLiteral("digest")}) {
            client->setListener(name, {[this, name](const ordered_json& error) { errors.push_back({name, error}); },
                                       [this, name](const ordered_json& data) { delivered.push_back({name, data}); }});
        }
        // Only two of the three names are subscribed. digest has a listener but gets no data and
        // no errors, so each connection failure adds two entries to errors, not three.
        client->addEvent(QStringLiteral("ServerMessage"));
        client->addEvent(QStringLiteral("to-do"));
    }

    void connectAndWait() {
        client->connect();
        ASSERT_TRUE(waitUntil([&] { return client->isConnected(); }));
    }

    // Waits until the peer has reported count messages and keeps just name and data, in order of
    // arrival, for comparison as a whole.
    static std::vector<std::pair<std::string, ordered_json>> messages(NodeSocketIoPeer& peer, std::size_t count) {
        std::vector<std::pair<std::string, ordered_json>> result;
        for (const auto& report : peer.waitFor("message", count)) result.push_back({report["name"], report["data"]});
        return result;
    }

    std::vector<std::pair<QString, ordered_json>> delivered;
    std::vector<std::pair<QString, ordered_json>> errors;
};

TEST_F(NodePeerTest, AcknowledgesEveryPushAndDeliversTheSubscribedOnes) {
    NodeSocketIoPeer peer(settings());
    makeClient(peer.origin());
    listenToAll();
    connectAndWait();
    EXPECT_EQ(states, (std::vector<int>{1, 2}));

    // This is a string that contains JSON text, not an object. The client hands it on unparsed,
    // which is why the delivered value is compared with the string.
    const std::string change = R"({"type":"file","path":"/Note/a.note"})";
    peer.emitEvent(QStringLiteral("ServerMessage"), change);
    peer.emitEvent(QStringLiteral("to-do"), {{"id", 3}});
    peer.emitEvent(QStringLiteral("digest"), "kb");
    // ServerMessage is answered under the name ClientMessage, the other events under their own.
    // digest is acknowledged too, although nobody subscribed to it.
    const auto acknowledged = messages(peer, 3);
    EXPECT_EQ(acknowledged, (std::vector<std::pair<std::string, ordered_json>>{
                                {"ClientMessage", "Received"}, {"to-do", "Received"}, {"digest", "Received"}}));
    ASSERT_EQ(delivered.size(), 2u) << "digest is not subscribed";
    EXPECT_EQ(delivered[0], std::make_pair(QStringLiteral("ServerMessage"), ordered_json(change)));
    EXPECT_EQ(delivered[1], std::make_pair(QStringLiteral("to-do"), ordered_json{{"id", 3}}));
}

TEST_F(NodePeerTest, EveryPongSendsTheApplicationHeartbeat) {
    NodeSocketIoPeer peer(settings(2000));
    makeClient(peer.origin());
    connectAndWait();
    for (std::size_t beat = 1; beat <= 2; ++beat) {
        // One step covers one ping interval of 2000 ms. Waiting for the message before the next
        // step keeps the two beats apart.
        clock.advance(2s);
        const auto sent = messages(peer, beat);
        ASSERT_EQ(sent.size(), beat);
        EXPECT_EQ(sent.back().first, "morvo_ping");
    }
}

TEST_F(NodePeerTest, AWrongKeyIsRefusedAndReportedToTheListeners) {
    NodeSocketIoPeer peer(settings());
    // The sources read this member when the client asks for the key, so it must be set before
    // connect.
    signingKey = "d3Jvbmcta2V5LXdyb25nLWtleQ==";
    makeClient(peer.origin());
    listenToAll();
    client->connect();
    // One refusal reaches both subscribed listeners, in the order in which they were subscribed.
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors[0], std::make_pair(QStringLiteral("ServerMessage"), ordered_json("Authentication error")));
    EXPECT_EQ(errors[1].first, QStringLiteral("to-do"));
    EXPECT_EQ(client->state(), SocketManagerClient::disconnected);
    EXPECT_EQ(peer.waitFor("refused").size(), 1u);
}

TEST_F(NodePeerTest, ReconnectsToARestartedServerThenBuildsAFreshSocketAfterSilence) {
    auto peer = std::make_unique<NodeSocketIoPeer>(settings());
    // The origin is fixed when the client is made, so each later server has to come back on this
    // port.
    const quint16 port = peer->port();
    makeClient(peer->origin());
    listenToAll();
    connectAndWait();
    const std::string firstRandom = peer->waitFor("accepted").at(0)["random"];

    // Killed and back on the same port: the socket layer reconnects with the same address.
    peer.reset();
    ASSERT_TRUE(waitUntil([&] { return client->state() == SocketManagerClient::disconnected; }));
    peer = std::make_unique<NodeSocketIoPeer>(settings(), port);
    // The fixture's fixed random value puts the first reconnection at 3000 ms.
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return client->isConnected(); }));
    // The random code is part of the address, so an equal code shows that the old socket
    // reconnected and no new one was built.
    EXPECT_EQ(peer->waitFor("accepted").at(0)["random"], firstRandom);

    // Gone for good: five failed attempts, then 32 s of silence and a fresh socket.
    peer.reset();
    ASSERT_TRUE(waitUntil([&] { return client->state() == SocketManagerClient::disconnected; }));
    for (std::size_t attempt = 1; attempt <= 5; ++attempt) {
        clock.advance(5s);
        // Each failed attempt tells two listeners, so the count goes 2, 4, 6, 8, 10. Waiting for
        // it makes sure the attempt is over before the clock starts the next.
        ASSERT_TRUE(waitUntil([&] { return errors.size() == 2 * attempt; })) << attempt;
    }
    // The server returns only after the fifth failure; any earlier and the old socket could reach
    // it with the old code.
    peer = std::make_unique<NodeSocketIoPeer>(settings(), port);
    clock.advance(32s);
    ASSERT_TRUE(waitUntil([&] { return client->isConnected(); }));
    const auto accepted = peer->waitFor("accepted");
    // A single accepted connection shows that the old socket did not come back beside the fresh
    // one.
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_NE(accepted[0]["random"], firstRandom);
    EXPECT_EQ(QString::fromStdString(accepted[0]["random"].get<std::string>()), client->getRandomCode());
}

}  // namespace
}  // namespace iw::test
