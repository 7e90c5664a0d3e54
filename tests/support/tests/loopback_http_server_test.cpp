#include "test_support/loopback_http_server.h"
#include "test_support/run_task.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <gtest/gtest.h>
#include <qcoro/qcoronetworkreply.h>

namespace iw::test {
namespace {

QCoro::Task<QByteArray> get(QNetworkAccessManager& network, QNetworkRequest request) {
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await reply.get();
    co_return reply->readAll();
}

TEST(LoopbackHttpServer, AnAwaitedQtRequestReachesTheScriptedRouteWhichRecordsItsHeaders) {
    LoopbackHttpServer server;
    server.on("GET", "/ping", ScriptedResponse(200, R"({"ok":true})"));

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString::fromStdString(server.baseUrl() + "/ping?x=1")));
    request.setRawHeader("x-probe", "42");
    EXPECT_EQ(runTask(get(network, request)), QByteArray(R"({"ok":true})"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/ping");
    EXPECT_EQ(requests[0].query, "x=1");
    EXPECT_EQ(requests[0].header("X-Probe"), "42");
}

}  // namespace
}  // namespace iw::test
