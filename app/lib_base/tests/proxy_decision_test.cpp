/*
 * Checks which proxy _getProxyForUrl chooses for an address and that an HTTP client really uses
 * it. The choice is tested with a table of environments and system settings, the latter served by
 * a fake registry that counts how often it is opened, so a row can also tell whether the system
 * was asked at all. The last test sends real requests to two loopback servers, one as the target
 * and one as the proxy, and compares what each received.
 */
#include "lib_base/base_http_manager.h"
#include "lib_base/system_proxy_source.h"

#include "test_support/loopback_http_server.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace iw {
namespace {

using base_http_manager::_getProxyForUrl;
using base_http_manager::ProxySources;

// Registry values as a Windows machine would hold them, with the registry's buffer rule.
class FakeInternetSettings final : public InternetSettingsRegistry {
public:
    // For this and the next field nullopt means that the value does not exist in the registry,
    // which is not the same as a 0 or an empty text.
    std::optional<std::uint32_t> proxyEnable;
    std::optional<QString> proxyServer;
    bool throws = false;
    // Stays 0 when the decision was made without the system settings.
    int opened = 0;

    bool open() override {
        ++opened;
        return true;
    }
    std::optional<std::uint32_t> readDword(const QString& name) override {
        return name == QLatin1String("ProxyEnable") ? proxyEnable : std::nullopt;
    }
    std::optional<QString> readString(const QString& name, int bufferUnits) override {
        // Only reading a string throws; opening and reading ProxyEnable still work, so the failure
        // comes in the middle of the lookup.
        if (throws) throw std::runtime_error("registry unavailable");
        // The text and its terminating null must both fit into the caller's buffer, else the value
        // counts as missing. The 300-character row needs 301 units, and its DIRECT shows that the
        // lookup offers fewer.
        if (name != QLatin1String("ProxyServer") || !proxyServer || proxyServer->size() + 1 > bufferUnits) return std::nullopt;
        return proxyServer;
    }
    void close() override {}
};

// The registry's part of a row; the default is a machine with neither value set.
struct System {
    std::optional<std::uint32_t> enable;
    std::optional<QString> server;
    bool throws = false;
};

TEST(ProxyDecision, FollowsTheEnvironmentThenTheSystemSettings) {
    const System none;
    // Also given to rows that expect DIRECT from no_proxy: a lookup that went on to the system
    // after the match would show up as this proxy.
    const System enabled7890{1, QStringLiteral("127.0.0.1:7890")};
    struct Row {
        const char* name;
        QHash<QString, QString> environment;
        const char* address;
        System system;
        const char* expected;
        // False wherever the environment settles the matter, even with DIRECT: a no_proxy match or
        // an unreadable port does not lead on to the system settings.
        bool systemAsked;
    } rows[] = {
        {"https proxy with scheme, port and slash", {{"https_proxy", "http://10.0.0.1:3128/"}}, "https://a.test/x", none,
         "PROXY 10.0.0.1:3128", false},
        {"https proxy without a port", {{"https_proxy", "10.0.0.1"}}, "https://a.test/", none, "PROXY 10.0.0.1:1080", false},
        {"upper-case https variable", {{"HTTPS_PROXY", "10.0.0.9:8"}}, "https://a.test/", none, "PROXY 10.0.0.9:8", false},
        {"http address takes http_proxy", {{"http_proxy", "10.0.0.2:1"}, {"HTTP_PROXY", "10.0.0.3:1"}}, "http://a.test/",
         none, "PROXY 10.0.0.2:1", false},
        {"http address falls back to HTTP_PROXY", {{"HTTP_PROXY", "10.0.0.3:1"}, {"https_proxy", "10.0.0.4:1"}},
         "http://a.test/", none, "PROXY 10.0.0.3:1", false},
        {"credentials stay out of the text", {{"http_proxy", "http://u:p@10.0.0.5:3128"}}, "http://a.test/", none,
         "PROXY ***@10.0.0.5:3128", false},
        {"no_proxy match is final", {{"no_proxy", "example.com"}, {"https_proxy", "10.0.0.1:1"}},
         "https://api.example.com/", enabled7890, "DIRECT", false},
        {"no_proxy leading dot", {{"NO_PROXY", " .example.com"}}, "https://api.example.com/", enabled7890, "DIRECT", false},
        {"no_proxy needs a dot boundary", {{"no_proxy", "example.com"}, {"https_proxy", "10.0.0.1:1"}},
         "https://badexample.com/", none, "PROXY 10.0.0.1:1", false},
        {"bracketed IPv6 host", {{"no_proxy", "[::1]"}, {"http_proxy", "10.0.0.1:1"}}, "http://[::1]:8080/", none,
         "DIRECT", false},
        {"system proxy", {}, "https://a.test/", enabled7890, "PROXY 127.0.0.1:7890", true},
        {"system list, https entry", {}, "https://a.test/", {1, QStringLiteral("http=127.0.0.1:1;https=127.0.0.1:2")},
         "PROXY 127.0.0.1:2", true},
        {"system list, http entry", {}, "http://a.test/", {1, QStringLiteral("http=127.0.0.1:1;https=127.0.0.1:2")},
         "PROXY 127.0.0.1:1", true},
        {"system list without the scheme", {}, "https://a.test/", {1, QStringLiteral("ftp=127.0.0.1:3")}, "DIRECT", true},
        {"ProxyEnable 0", {}, "https://a.test/", {0, QStringLiteral("127.0.0.1:7890")}, "DIRECT", true},
        {"ProxyEnable missing", {}, "https://a.test/", {std::nullopt, QStringLiteral("127.0.0.1:7890")}, "DIRECT", true},
        {"ProxyServer empty", {}, "https://a.test/", {1, QString()}, "DIRECT", true},
        {"ProxyServer of 300 characters", {}, "https://a.test/", {1, QString(300, QLatin1Char('a'))}, "DIRECT", true},
        {"throwing system source", {}, "https://a.test/", {1, QStringLiteral("127.0.0.1:7890"), true}, "DIRECT", true},
        {"bad proxy port", {{"https_proxy", "10.0.0.1:http"}}, "https://a.test/", none, "DIRECT", false},
    };
    for (const Row& row : rows) {
        // A new fake for each row, so the count of opens starts at 0.
        FakeInternetSettings registry;
        registry.proxyEnable = row.system.enable;
        registry.proxyServer = row.system.server;
        registry.throws = row.system.throws;
        QStringList printed;
        // The printed lines are collected so that the last check of the loop can search them for
        // the credentials; the decision's own text shows these as ***.
        const ProxySources sources{row.environment, &registry, [&](const QString& line) { printed << line; }};
        EXPECT_EQ(_getProxyForUrl(QUrl(QString::fromLatin1(row.address)), sources).text(), QLatin1String(row.expected))
            << row.name;
        EXPECT_EQ(registry.opened > 0, row.systemAsked) << row.name;
        EXPECT_FALSE(printed.join(QLatin1Char('\n')).contains(QLatin1String("u:p"))) << row.name;
    }
}

TEST(ProxyDecision, WithoutASystemSourceTheEnvironmentDecides) {
    // Neither a variable nor a registry is given, so the null source must be passed over and the
    // result be direct.
    EXPECT_TRUE(_getProxyForUrl(QUrl(QStringLiteral("https://a.test/")), ProxySources{{}, nullptr, [](const QString&) {}}).direct);
}

TEST(ProxyDecision, RequestsGoThroughTheChosenProxyUnlessBypassed) {
    test::LoopbackHttpServer target;
    test::LoopbackHttpServer proxy;
    const std::string address = target.baseUrl() + "/x";
    target.on("GET", "/x", test::ScriptedResponse(200, "{}"));
    // The proxy is scripted for the full address, the form in which a client asks a proxy, and it
    // answers by itself. Nothing is forwarded, so the target sees only what is sent to it
    // directly.
    proxy.on("GET", address, test::ScriptedResponse(200, "{}"));

    for (const bool bypass : {false, true}) {
        QHash<QString, QString> environment{{QStringLiteral("http_proxy"), QStringLiteral("127.0.0.1:%1").arg(proxy.port())}};
        // Names the target's host, so this pass skips the proxy although http_proxy is still set.
        if (bypass) environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1"));
        http::HttpClient client(http::HttpOptions{});
        // The environment is captured by value, so the resolver keeps its own copy for as long as
        // the client holds it.
        client.setProxyResolver([environment](const QUrl& url) {
            return base_http_manager::_getProxyForUrl(url, ProxySources{environment, nullptr, [](const QString&) {}});
        });
        test::runTask(client.send(client.prepare(QStringLiteral("GET"), QString::fromStdString(address))));
    }

    // ASSERT rather than EXPECT, because the next line indexes the first request and must not run
    // on an empty list.
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].path, address) << "an absolute-form request line";
    ASSERT_EQ(target.requests().size(), 1u) << "only the bypassed request reaches the target";
    // Sent directly, the same address arrives as its path alone.
    EXPECT_EQ(target.requests()[0].path, "/x");
}

}  // namespace
}  // namespace iw
