#include "netcards_plugin/netcards_plugin.h"

#include "method_channels/message_channel.h"
#include "test_support/run_task.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

TEST(NetcardsPluginTest, RepliesWithOneListOfIpv4MapsThatHoldsLoopback) {
    iw::plugins::registerNetcardsPlugin();
    const iw::channels::MessageChannel channel(QString::fromLatin1(iw::plugins::kAdaptersInfoChannel));
    const QVariantList reply = iw::test::runTask(channel.send(QVariant())).toList();
    channel.setMessageHandler({});
    ASSERT_EQ(reply.size(), 1);
    bool loopback = false;
    for (const QVariant& element : reply[0].toList()) {
        const QVariantMap map = element.toMap();
        EXPECT_EQ(map.keys(), (QStringList{QStringLiteral("broadcast"), QStringLiteral("ip"), QStringLiteral("mask"), QStringLiteral("name")}));
        EXPECT_NE(map.value(QStringLiteral("ip")).toString(), QStringLiteral("0.0.0.0"));
        if (map.value(QStringLiteral("ip")) != QStringLiteral("127.0.0.1")) continue;
        loopback = true;
        EXPECT_EQ(map.value(QStringLiteral("name")).toString(), QStringLiteral("lo"));
        EXPECT_EQ(map.value(QStringLiteral("mask")).toString(), QStringLiteral("255.0.0.0"));
        EXPECT_EQ(map.value(QStringLiteral("broadcast")).toString(), QStringLiteral("127.255.255.255"));
    }
    EXPECT_TRUE(loopback);
}

}  // namespace
