// When the push socket runs: one timeline per row on the fake clock, with a recording client.

#include "test_support/fake_push_socket_client.h"

#include "sync_base/core/socket_manager_service.h"

#include "test_support/fake_clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace iw::sync_base::test {
namespace {

using iw::test::FakePushSocketClient;

using namespace std::chrono_literals;

class SocketServiceTest : public ::testing::Test {
protected:
    // The fake clock has to be in place before startService(), because the tests measure the
    // service's delays on it.
    void SetUp() override { clock.install(); }
    void TearDown() override {
        // The service goes first, while the fake clock is still installed and the client and the
        // captured fields still exist; only then is the clock taken away.
        service.reset();
        setClock(nullptr);
    }
    void startService() {
        service = std::make_unique<SocketManagerService>(
            SocketServiceSources{
                .isAutoSyncOpen = [this] { return autoSync; },
                .listenAutoSync =
                    [this](std::function<void(bool)> listener) -> std::function<void()> {
                    // Only the latest listener is kept. The returned function empties it again,
                    // and calling an empty std::function throws std::bad_function_call.
                    autoSyncListener = std::move(listener);
                    return [this] { autoSyncListener = {}; };
                },
                .token = [this] { return token; },
            },
            client);
        service->onInit();
    }
    // Advances in steps of 100 ms, letting posted work run, and says what the client was asked.
    QStringList after(std::chrono::milliseconds duration) {
        // Earlier calls are dropped, so the answer covers this span alone.
        client.calls.clear();
        // A duration is rounded up to whole steps: 1900ms makes 19 advances. Events are processed
        // after each one, so work posted by a timer runs before the clock moves on.
        for (auto passed = 0ms; passed < duration; passed += 100ms) {
            clock.advance(100ms);
            QCoreApplication::processEvents();
        }
        return client.calls;
    }
    void connected() { client.setStateQuietly(2); }

    iw::test::FakeClock clock;
    FakePushSocketClient client;
    // Read through the lambda whenever the service asks, so a test that switches the setting
    // changes this field and also calls autoSyncListener.
    bool autoSync = true;
    std::optional<QString> token = QStringLiteral("t");
    std::function<void(bool)> autoSyncListener;
    std::unique_ptr<SocketManagerService> service;
};

TEST_F(SocketServiceTest, ASignedInStartConnectsAtTwoSecondsAndTheSettingSwitchesIt) {
    startService();
    EXPECT_TRUE(after(1900ms).isEmpty());
    // 1900 ms and 200 ms end at 2100 ms, just past the two second mark.
    EXPECT_EQ(after(200ms), QStringList{"connect"});
    connected();

    autoSync = false;
    autoSyncListener(false);
    EXPECT_EQ(after(1100ms), QStringList{"stop"});
    client.setStateQuietly(0);

    autoSync = true;
    autoSyncListener(true);
    EXPECT_EQ(after(1100ms), QStringList{"connect"});
    connected();
    EXPECT_TRUE(after(1100ms).isEmpty()) << "connected: no second connect";
    // A direct start is also ignored while connected: the count stays at the two connects seen
    // above.
    service->startSocket();
    EXPECT_EQ(client.connects, 2);

    service->onWindowMinimize();
    autoSyncListener(true);
    EXPECT_EQ(after(1100ms), QStringList{"stop"}) << "in the background the decision keeps it closed";
}

TEST_F(SocketServiceTest, TheBackgroundStopsTheSocketSixtySecondsLaterUnlessRestoredOrFlagged) {
    token = std::nullopt;
    startService();
    EXPECT_EQ(after(3s), QStringList{"stop"}) << "no token: the decision stops the client, no connect";
    token = QStringLiteral("t");
    connected();

    service->onWindowMinimize();
    after(30s);
    service->onWindowRestore();
    // 30 s and 40 s end 70 s after the minimize, so a timer left running would have fired by now.
    EXPECT_TRUE(after(40s).isEmpty()) << "restored after 30 s: no stop";

    service->onWindowEvent(QStringLiteral("hide"));
    EXPECT_TRUE(after(59s).isEmpty());
    EXPECT_EQ(after(2s), QStringList{"stop"});
    client.setStateQuietly(0);

    client.calls.clear();
    service->onWindowEvent(QStringLiteral("show"));
    // Checked without moving the clock: showing the window connects within the call itself.
    EXPECT_EQ(client.calls, QStringList{"connect"});
    connected();
    service->onWindowMinimize();
    after(50s);
    service->onUserFileActivity();
    // 50 s and 59 s reach 109 s, beyond the first limit of 60 s; the next 2 s pass the new limit
    // at 110 s.
    EXPECT_TRUE(after(59s).isEmpty()) << "file activity at 50 s keeps it until 110 s";
    EXPECT_EQ(after(2s), QStringList{"stop"});

    connected();
    service->onWindowRestore();
    service->stop();
    service->onWindowMinimize();
    EXPECT_TRUE(after(61s).isEmpty()) << "the stop flag keeps it as it was";
    service->onUserFileActivity();
    EXPECT_TRUE(after(1s).isEmpty());
}

}  // namespace
}  // namespace iw::sync_base::test
