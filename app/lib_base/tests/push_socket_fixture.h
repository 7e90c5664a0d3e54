#pragma once
// A push socket client wired to test sources: its own token, client id, signing key and push
// hosts, with the fake clock installed and every state change recorded.

#include "lib_base/push_service.h"
#include "lib_base/socket_manager_client.h"

#include "test_support/fake_clock.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace iw::test {

inline const QString testToken = QStringLiteral("tok-secret-4711");
inline const QString testClientId = QStringLiteral("c1d2");
inline const QByteArray testSigningKey = "dGVzdC1wdXNoLWtleS0xMjM0";
inline const QString cnApi = QStringLiteral("https://api.cn.example.test/api/");

class PushClientFixture : public ::testing::Test {
protected:
    void SetUp() override { clock.install(); }
    // The client goes first, while everything its callbacks write to still exists.
    void TearDown() override { client.reset(); }

    // The four public API addresses; the production cn one points at the given push origin.
    PushSocketSources sources(const QUrl& pushOrigin) {
        PushSocketSources result;
        result.token = [] { return testToken; };
        result.clientId = [] { return testClientId; };
        result.baseUrl = [this] { return baseUrl; };
        result.isPrivate = [this] { return isPrivate; };
        result.privateCloudUrl = [this] { return privateCloudUrl; };
        const QString push = pushOrigin.toString();
        result.pushHosts = [push] {
            return std::vector<PushHost>{{cnApi, push},
                                         {QStringLiteral("https://api.test-com.example.test/api/"), QStringLiteral("https://push.test-com.example.test")},
                                         {QStringLiteral("https://api.test-cn.example.test/api/"), QStringLiteral("https://push.test-cn.example.test")},
                                         {QStringLiteral("https://api.com.example.test/api/"), QStringLiteral("https://push.com.example.test")}};
        };
        result.signingKey = [this] { return signingKey; };
        return result;
    }

    void makeClient(const QUrl& pushOrigin) {
        sio::SocketOptions options = push_service::createOps();
        options.random = [] { return 0.8; };  // first reconnection after 3000 ms, later ones after 5000 ms
        client = std::make_unique<SocketManagerClient>(sources(pushOrigin), options);
        QObject::connect(client.get(), &SocketManagerClient::stateChanged, [this](int state) { states.push_back(state); });
    }

    static QString queryValue(const QUrl& address, const char* key) {
        return QUrlQuery(address).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    FakeClock clock;
    QString baseUrl = cnApi;
    bool isPrivate = false;
    std::optional<QString> privateCloudUrl;
    QByteArray signingKey = testSigningKey;
    std::vector<int> states;
    std::unique_ptr<SocketManagerClient> client;
};

}  // namespace iw::test
