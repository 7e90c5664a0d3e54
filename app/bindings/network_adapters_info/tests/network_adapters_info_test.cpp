/*
 * Tests the adapter request against a handler installed on the plugin's channel, so replies pass
 * through the same shape checks and decoding as a host's would. The fixture's reply sets the
 * answer and ask runs the request to its end. A separate test covers the address ranges and the
 * registry's conversions, which need no channel.
 */
#include "network_adapters_info/network_adapters_info.h"

#include "method_channels/message_channel.h"
#include "method_channels/method_channel.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

namespace iw::network_adapters_info {
namespace {

using channels::PlatformChannelError;

// Only ip and name vary; mask and broadcast are the same for each adapter, whatever its address.
QVariantMap adapter(const char* ip, const char* name) {
    return {{QStringLiteral("ip"), QString::fromLatin1(ip)},
            {QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("mask"), QStringLiteral("255.255.255.0")},
            {QStringLiteral("broadcast"), QStringLiteral("192.168.1.255")}};
}

class AdaptersTest : public ::testing::Test {
protected:
    // The code under test makes its own channel object and still reaches this handler by the
    // channel's name, so the handler is removed before another test uses that name.
    void TearDown() override { channel.setMessageHandler({}); }
    void reply(QVariant answer) {
        // The answer is captured by value because the handler runs after reply has returned.
        channel.setMessageHandler([answer](QVariant request) -> QCoro::Task<QVariant> {
            EXPECT_TRUE(request.isNull());
            co_return answer;
        });
    }
    static std::optional<std::vector<AdapterInfoEntity>> ask() { return test::runTask(NetworkAdaptersInfo::getAdaptersInfo()); }

    channels::MessageChannel channel{QString::fromLatin1(IGetAdaptersInfo::kChannelName)};
};

TEST_F(AdaptersTest, RepliedAdaptersBecomeEntitiesInOrder) {
    // The outer list is the reply's envelope; its single element is the list of adapters.
    reply(QVariantList{QVariantList{adapter("192.168.1.7", "eth0"), adapter("10.0.0.2", "wlan0")}});
    const auto entities = ask();
    ASSERT_TRUE(entities);
    ASSERT_EQ(entities->size(), 2u);
    EXPECT_EQ((*entities)[0].ip, QStringLiteral("192.168.1.7"));
    EXPECT_EQ((*entities)[0].name, QStringLiteral("eth0"));
    EXPECT_EQ((*entities)[0].mask, QStringLiteral("255.255.255.0"));
    EXPECT_EQ((*entities)[0].broadcast, QStringLiteral("192.168.1.255"));
    EXPECT_EQ((*entities)[1].name, QStringLiteral("wlan0"));
    // The expected text also fixes the key order, which follows the order in fields().
    EXPECT_EQ((*entities)[0].toJson().dump(), R"({"ip":"192.168.1.7","name":"eth0","mask":"255.255.255.0","broadcast":"192.168.1.255"})");

    // An empty adapter list is a valid answer and gives an empty vector, unlike a null list, which
    // is an error.
    reply(QVariantList{QVariantList{}});
    const auto none = ask();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(AdaptersTest, FaultyRepliesFailWithTheirErrors) {
    // One faulty reply and the error it must cause; with handler false, answer is unused and
    // nothing listens on the channel.
    struct Row {
        const char* name;
        bool handler;
        QVariant answer;
        const char* code;
        const char* message;
    };
    const Row rows[] = {
        {"error reply", true, QVariantList{QStringLiteral("E1"), QStringLiteral("boom"), QVariant()}, "E1", "boom"},
        {"no handler", false, {}, "channel-error", "Unable to establish connection on channel."},
        {"null list", true, QVariantList{QVariant()}, "null-error", "Host platform returned null value for non-null return value."},
    };
    for (const Row& row : rows) {
        // Each row sets or clears the handler, so none is carried over from the row before.
        if (row.handler) reply(row.answer);
        else channel.setMessageHandler({});
        try {
            ask();
            // Reached only when ask returns normally, which would otherwise let the row pass
            // unnoticed.
            ADD_FAILURE() << row.name << ": no error";
        } catch (const PlatformChannelError& error) {
            EXPECT_EQ(error.code(), QString::fromLatin1(row.code)) << row.name;
            EXPECT_EQ(error.message(), QString::fromLatin1(row.message)) << row.name;
        }
    }
    // This reply has the right shape, so it passes the channel's checks and fails only in
    // decoding, with another error type than the rows above.
    reply(QVariantList{QVariantList{QVariant()}});
    EXPECT_THROW(ask(), json::JsonTypeError);
}

AdapterInfoEntity withIp(const char* ip) {
    AdapterInfoEntity entity;
    entity.ip = QString::fromLatin1(ip);
    return entity;
}

TEST(AdapterInfoEntityTest, LocalAddressesAndConversions) {
    for (const char* local : {"10.1.2.3", "192.168.0.5", "172.16.0.1", "172.31.255.255"})
        EXPECT_TRUE(withIp(local)._isLocalAddress()) << local;
    for (const char* remote : {"172.15.0.1", "172.32.0.1", "192.169.1.1", "11.0.0.1"})
        EXPECT_FALSE(withIp(remote)._isLocalAddress()) << remote;
    // An entity without an ip counts as not local.
    EXPECT_FALSE(AdapterInfoEntity{}._isLocalAddress());

    const JsonConvert& convert = jsonConvert();
    // The fraction is cut off, not rounded: "12.7" gives 12. Text that is no number gives none,
    // while an unknown word read as bool gives false.
    EXPECT_EQ(convert.convert<qint64>(json::Json("12.7")), 12);
    EXPECT_EQ(convert.convert<bool>(json::Json("1")), true);
    EXPECT_EQ(convert.convert<bool>(json::Json("yes")), false);
    EXPECT_EQ(convert.convert<qint64>(json::Json("abc")), std::nullopt);
}

}  // namespace
}  // namespace iw::network_adapters_info
