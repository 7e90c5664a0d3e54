/*
 * Sends real Qt requests to the loopback server and checks what the client gets and what the
 * server records. Each test scripts its route before requesting it and then waits on the reply or
 * on the server's held count. Between them they cover a plain answer, a held one, a cut one and
 * one still held when the server goes.
 */
#include "test_support/loopback_http_server.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <gtest/gtest.h>
#include <qcoro/qcoronetworkreply.h>

namespace iw::test {
namespace {

// The request is taken by value, so the coroutine keeps its own copy while suspended; the manager
// is only referenced and must outlive the task.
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
    // Sent in lower case but looked up below as X-Probe, so the lookup has to ignore case.
    request.setRawHeader("x-probe", "42");
    EXPECT_EQ(runTask(get(network, request)), QByteArray(R"({"ok":true})"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/ping");
    EXPECT_EQ(requests[0].query, "x=1");
    EXPECT_EQ(requests[0].header("X-Probe"), "42");
}

TEST(LoopbackHttpServer, AHeldAnswerWaitsForTheReleaseAndACutAnswerEndsTheConnectionEarly) {
    LoopbackHttpServer server;
    ScriptedResponse held(200, "late");
    held.hold = true;
    server.on("GET", "/held", held);
    ScriptedResponse cut(200, R"({"ok":true,"more":"yes"})");
    cut.cutAfter = 5;
    server.on("GET", "/cut", cut);

    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(QString::fromStdString(server.baseUrl() + "/held")))));
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    // Gives an answer sent too early the chance to arrive before the reply is checked to be
    // unfinished.
    QCoreApplication::processEvents();
    EXPECT_FALSE(reply->isFinished());
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->readAll(), QByteArray("late"));

    std::unique_ptr<QNetworkReply> cutReply(network.get(QNetworkRequest(QUrl(QString::fromStdString(server.baseUrl() + "/cut")))));
    ASSERT_TRUE(waitUntil([&] { return cutReply->isFinished(); }));
    EXPECT_NE(cutReply->error(), QNetworkReply::NoError);
}

TEST(LoopbackHttpServer, TheServerEndsWhileAnAnswerIsStillHeld) {
    QNetworkAccessManager network;
    // Outlives the server's block, and is declared after the manager so that it is destroyed
    // before its parent.
    std::unique_ptr<QNetworkReply> reply;
    {
        LoopbackHttpServer server;
        ScriptedResponse held(200, "never");
        held.hold = true;
        server.on("GET", "/held", held);
        reply.reset(network.get(QNetworkRequest(QUrl(QString::fromStdString(server.baseUrl() + "/held")))));
        ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    }
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
}

}  // namespace
}  // namespace iw::test
