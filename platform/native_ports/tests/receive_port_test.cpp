// Receive ports and the host table's post entry, posted to from other threads.

#include "native_ports/host_api.h"
#include "native_ports/receive_port.h"

#include "test_support/wait_until.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace iw {
namespace {

TEST(ReceivePort, IdsCountUpAndAreNeverReused) {
    auto first = std::make_unique<ReceivePort>();
    const std::int64_t firstId = first->id();
    EXPECT_GE(firstId, 1);
    first.reset();
    ReceivePort second;
    EXPECT_GT(second.id(), firstId);
    EXPECT_FALSE(ReceivePort::post(firstId, QVariant(true))) << "a gone port's id stays closed";
}

TEST(ReceivePort, AThousandTextsFromAnotherThreadArriveInOrder) {
    ReceivePort port;
    QStringList received;
    QObject::connect(&port, &ReceivePort::messageReceived, [&](const QVariant& message) { received << message.toString(); });

    std::thread poster([id = port.id()] {
        char buffer[16];  // reused for every message: the post must copy it
        for (int i = 0; i < 1000; ++i) {
            std::snprintf(buffer, sizeof buffer, "m%d", i);
            NotecoreHostMessage message{};
            message.type = NOTECORE_HOST_MESSAGE_STRING;
            message.value.asString = buffer;
            EXPECT_TRUE(postHostMessage(id, &message));
            std::memset(buffer, 'x', sizeof buffer - 1);
        }
    });
    poster.join();
    ASSERT_TRUE(test::waitUntil([&] { return received.size() == 1000; })) << received.size();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(received[i], QStringLiteral("m%1").arg(i));
}

TEST(ReceivePort, TheTableCarriesOnlyThePostEntry) {
    const NotecoreHostApi* api = hostApi();
    EXPECT_EQ(api->major, NOTECORE_HOST_API_MAJOR);
    EXPECT_STREQ(api->functions[0].name, NOTECORE_HOST_POST_MESSAGE);
    EXPECT_EQ(api->functions[1].name, nullptr);

    ReceivePort port;
    QVariant received;
    QObject::connect(&port, &ReceivePort::messageReceived, [&](const QVariant& message) { received = message; });
    const auto post = reinterpret_cast<NotecoreHostPostMessage>(api->functions[0].function);
    NotecoreHostMessage message{};
    message.type = NOTECORE_HOST_MESSAGE_BOOL;
    message.value.asBool = true;
    ASSERT_TRUE(post(port.id(), &message));
    ASSERT_TRUE(test::waitUntil([&] { return received.isValid(); }));
    EXPECT_EQ(received, QVariant(true));

    message.type = 7;
    EXPECT_FALSE(post(port.id(), &message)) << "an unknown type";
    EXPECT_FALSE(post(port.id(), nullptr));
}

TEST(ReceivePort, AClosedPortRefusesPostsAndDropsWhatWasQueued) {
    ReceivePort port;
    int received = 0;
    QObject::connect(&port, &ReceivePort::messageReceived, [&] { ++received; });
    ASSERT_TRUE(ReceivePort::post(port.id(), QVariant(QStringLiteral("queued"))));
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(ReceivePort::post(port.id(), QVariant(true)));
    QCoreApplication::sendPostedEvents(&port);
    EXPECT_EQ(received, 0);
    EXPECT_FALSE(ReceivePort::post(0, QVariant(true))) << "no port has id 0";
}

}  // namespace
}  // namespace iw
