/*
 * Runs calls through a method channel in both directions, and messages through a message channel,
 * and compares the answers with what the handlers saw. The fixture installs a fake clock, so a
 * handler that sleeps goes on only when the test advances the time. Single calls are driven to
 * their end with runTask; the ordering test starts two coroutines side by side and turns the event
 * loop and the clock itself.
 */
#include "method_channels/method_channel.h"
#include "method_channels/message_channel.h"

#include "core/clock.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using iw::channels::MethodCall;
using iw::channels::MethodChannel;

namespace {

class MethodChannelTest : public ::testing::Test {
protected:
    void SetUp() override { clock_.install(); }
    // Runs while the fixture's members still exist: the clock must be unhooked before clock_ is
    // destroyed, or later code would reach a dead object.
    void TearDown() override {
        channel_.setMethodCallHandler({});
        iw::setClock(nullptr);
    }

    iw::test::FakeClock clock_;
    MethodChannel channel_{QStringLiteral("test_channel")};
};

// Channel and name are taken by value so that the coroutine frame owns them across the suspension;
// answers is only a pointer and must outlive the task. Each answer is appended on arrival, so the
// list shows the order of completion.
QCoro::Task<> record(MethodChannel channel, QString method, QStringList* answers) {
    const QVariant answer = co_await channel.invokeMethod(method);
    *answers << answer.toString();
}

TEST_F(MethodChannelTest, AnswersCallsInCallOrderWhenTheHandlerSuspends) {
    // The first call waits longest; an unordered channel would answer it last.
    QStringList handled;
    channel_.setMethodCallHandler([&handled](MethodCall call) -> QCoro::Task<QVariant> {
        handled << call.method + QStringLiteral(" begins");
        co_await iw::clock().sleep(call.method == QStringLiteral("slow") ? 300ms : 10ms);
        handled << call.method + QStringLiteral(" ends");
        co_return call.method;
    });
    QStringList answers;
    std::vector<QCoro::Task<>> running;
    running.push_back(record(channel_, QStringLiteral("slow"), &answers));
    running.push_back(record(channel_, QStringLiteral("fast"), &answers));
    // The calls need 300 + 10 = 310 ms one after the other, and 40 steps of 10 ms allow for 400.
    // The bound makes a stuck channel fail the test instead of hanging it.
    for (int i = 0; i < 40 && answers.size() < 2; ++i) {
        QCoreApplication::processEvents();
        clock_.advance(10ms);
    }
    EXPECT_EQ(answers, (QStringList{QStringLiteral("slow"), QStringLiteral("fast")}));
    // The answers alone could be in order with both handlers overlapping; "slow ends" before "fast
    // begins" shows that the second handler is not entered until the first is done.
    EXPECT_EQ(handled, (QStringList{QStringLiteral("slow begins"), QStringLiteral("slow ends"),
                                    QStringLiteral("fast begins"), QStringLiteral("fast ends")}));
}

TEST_F(MethodChannelTest, HandsArgumentsAndErrorsThrough) {
    channel_.setMethodCallHandler([](MethodCall call) -> QCoro::Task<QVariant> {
        if (call.method == QStringLiteral("fail"))
            throw iw::channels::PlatformChannelError(QStringLiteral("invalid_args"), QStringLiteral("path required"));
        if (call.method == QStringLiteral("echo")) co_return call.arguments;
        throw iw::channels::MethodNotImplementedError(call.method);
    });
    const QVariantMap arguments{{QStringLiteral("path"), QStringLiteral("/a")}};
    EXPECT_EQ(iw::test::runTask(channel_.invokeMethod(QStringLiteral("echo"), arguments)).toMap(), arguments);
    // Caught by hand because EXPECT_THROW checks the type alone, and the code and message must
    // come through too.
    try {
        iw::test::runTask(channel_.invokeMethod(QStringLiteral("fail")));
        FAIL() << "no error";
    } catch (const iw::channels::PlatformChannelError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("invalid_args"));
        EXPECT_EQ(error.message(), QStringLiteral("path required"));
    }
    EXPECT_THROW(iw::test::runTask(channel_.invokeMethod(QStringLiteral("other"))),
                 iw::channels::MethodNotImplementedError);
    // A failed call still ends its turn: the next one is answered.
    EXPECT_EQ(iw::test::runTask(channel_.invokeMethod(QStringLiteral("echo"), 7)).toInt(), 7);
}

TEST_F(MethodChannelTest, WithoutHandlerTheCallFailsAsMissingPlugin) {
    // A name of its own, so the fixture's channel plays no part. The temporary channel lives to
    // the end of the full expression and so outlasts the run.
    EXPECT_THROW(iw::test::runTask(MethodChannel(QStringLiteral("nobody")).invokeMethod(QStringLiteral("x"))),
                 iw::channels::MissingPluginError);
}

}  // namespace

namespace {

TEST_F(MethodChannelTest, PluginCallsReachTheApplicationsCallbackHandler) {
    // Both directions on one name: the plugin's handler answers the application, the
    // application's callback handler answers the plugin, and neither replaces the other.
    channel_.setMethodCallHandler([](MethodCall call) -> QCoro::Task<QVariant> { co_return QStringLiteral("plugin:") + call.method; });
    QStringList received;
    channel_.setCallbackHandler([&received](MethodCall call) -> QCoro::Task<QVariant> {
        received << call.method + QLatin1Char('=') + call.arguments.toString();
        co_return QVariant();
    });
    EXPECT_EQ(iw::test::runTask(channel_.invokeCallback(QStringLiteral("onCrash"), QStringLiteral("boom"))), QVariant());
    EXPECT_EQ(iw::test::runTask(channel_.invokeMethod(QStringLiteral("x"))).toString(), QStringLiteral("plugin:x"));
    // Exactly one entry: the method call "x" made after the callback did not end up here as well.
    EXPECT_EQ(received, QStringList{QStringLiteral("onCrash=boom")});
    channel_.setCallbackHandler({});
    EXPECT_THROW(iw::test::runTask(channel_.invokeCallback(QStringLiteral("onCrash"))), iw::channels::MissingPluginError);
}

TEST(MessageChannelTest, RepliesThroughTheHandlerOrNullWithoutOne) {
    const iw::channels::MessageChannel channel(QStringLiteral("test_messages"));
    // No handler is no error for a message: the reply is null, where a method call throws
    // MissingPluginError.
    EXPECT_TRUE(iw::test::runTask(channel.send(QVariant())).isNull());
    // The reply wraps the message, so 1 comes back as {1, 2} and shows both that the message
    // arrived and that the handler made the answer.
    channel.setMessageHandler([](QVariant message) -> QCoro::Task<QVariant> { co_return QVariantList{message, 2}; });
    EXPECT_EQ(iw::test::runTask(channel.send(1)).toList(), (QVariantList{1, 2}));
    channel.setMessageHandler({});
    EXPECT_TRUE(iw::test::runTask(channel.send(1)).isNull());
}

}  // namespace
