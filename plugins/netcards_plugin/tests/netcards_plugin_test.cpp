/*
 * Sends requests through the real channels and compares the replies, first with the registered
 * plugin and the system's adapters, then with injected sources and a failing implementation. The
 * bindings are shared by channel name, so each case binds its own implementation before it asks,
 * and none may stay bound after its object is gone.
 */
#include "netcards_plugin/netcards_plugin.h"

#include "method_channels/message_channel.h"
#include "method_channels/method_channel.h"
#include "test_support/run_task.h"

#include <QVariantMap>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using iw::plugins::AdaptersReply;

// Sends a null message, as the handler ignores its content. A reply that is no list, such as the
// null one without a handler, becomes an empty list.
QVariantList request() {
    return iw::test::runTask(iw::channels::MessageChannel(QString::fromLatin1(iw::plugins::kAdaptersInfoChannel)).send(QVariant()))
        .toList();
}

// Builds the expected map with the same four keys as adapterMaps; a missing or additional key
// would make the comparison fail.
QVariantMap record(const char* ip, const char* mask, const char* name, const char* broadcast) {
    return {{QStringLiteral("ip"), QString::fromLatin1(ip)},
            {QStringLiteral("mask"), QString::fromLatin1(mask)},
            {QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("broadcast"), QString::fromLatin1(broadcast)}};
}

TEST(NetcardsPluginTest, TheRegisteredPluginRepliesWithOneListThatHoldsLoopbackAndNamesThePlatform) {
    iw::plugins::PluginEngine engine;
    iw::plugins::NetworkAdaptersInfoPluginCApiRegisterWithRegistrar(&engine.registrar(QStringLiteral("NetworkAdaptersInfoPluginCApi")));
    const QVariantList reply = request();
    // Fatal on a mismatch, because the next line reads element 0.
    ASSERT_EQ(reply.size(), 1);
    EXPECT_TRUE(reply[0].toList().contains(record("127.0.0.1", "255.0.0.0", "lo", "127.255.255.255")));
    const iw::channels::MethodChannel platform(QString::fromLatin1(iw::plugins::kAdaptersPlatformChannel));
    EXPECT_TRUE(iw::test::runTask(platform.invokeMethod(QStringLiteral("getPlatformVersion"))).toString().startsWith(QStringLiteral("Linux ")));
    // Differs from the known method only in its first letter, which shows that names match exactly
    // and that the handler's exception reaches the caller.
    EXPECT_THROW(iw::test::runTask(platform.invokeMethod(QStringLiteral("GetPlatformVersion"))), iw::channels::MethodNotImplementedError);
}

TEST(NetcardsPluginTest, AnInjectedSourcesEntriesBecomeRecords) {
    const struct {
        const char* name;
        std::vector<iw::plugins::AdapterEntry> entries;
        QVariantList records;
    } cases[] = {
        {"none", {}, {}},
        {"two addresses of one adapter",
         {{"192.168.1.23", "255.255.255.0", "eth0", "192.168.1.255"}, {"10.0.5.7", "255.255.0.0", "eth0", "10.0.255.255"}},
         {record("192.168.1.23", "255.255.255.0", "eth0", "192.168.1.255"), record("10.0.5.7", "255.255.0.0", "eth0", "10.0.255.255")}},
    };
    for (const auto& c : cases) {
        // The source refers to the current case, which outlives the plugin. The plugin's
        // destructor unbinds it at the end of each pass, before the next one binds its own.
        iw::plugins::NetworkAdaptersInfoPlugin plugin([&] { return c.entries; });
        iw::plugins::SetUpAdaptersChannel(&plugin);
        // With no entries the expected reply is one empty list inside the outer list, not an empty
        // reply.
        EXPECT_EQ(request(), QVariantList{c.records}) << c.name;
    }
}

// Fails in one of the two ways an implementation can: by throwing, or by returning an error value
// whose details are a number, so that a detail that is not text is covered too.
class FailingSource final : public iw::plugins::IGetAdaptersInfo {
public:
    explicit FailingSource(bool throws) : throws_(throws) {}
    AdaptersReply getAdaptersInfoFunc() override {
        if (throws_) throw std::runtime_error("no adapters today");
        return iw::plugins::AdaptersError{QStringLiteral("E1"), QStringLiteral("query failed"), 7};
    }

private:
    bool throws_;
};

// The error value keeps its own code, message and details, while an exception puts its text first,
// then "Error" and a null.
TEST(NetcardsPluginTest, AnErrorValueOrAnExceptionRepliesWithThreeElements) {
    FailingSource error(false);
    iw::plugins::SetUpAdaptersChannel(&error);
    EXPECT_EQ(request(), (QVariantList{QStringLiteral("E1"), QStringLiteral("query failed"), 7}));
    FailingSource exception(true);
    // Replaces the first binding without removing it; both objects live until the end of the test.
    iw::plugins::SetUpAdaptersChannel(&exception);
    EXPECT_EQ(request(), (QVariantList{QStringLiteral("no adapters today"), QStringLiteral("Error"), QVariant()}));
    // Needed before the two local objects are destroyed, since the channel would otherwise keep a
    // pointer to one of them. The empty answer below shows that the handler is gone.
    iw::plugins::SetUpAdaptersChannel(nullptr);
    EXPECT_TRUE(request().isEmpty());
}

}  // namespace
