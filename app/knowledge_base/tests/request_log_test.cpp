// The request log of the knowledge sync's file client: its lines per answer and error, and the
// "knowledge" module's daily file they land in.

#include "knowledge_base/sync/core/file_client.h"

#include "http_client/http_error.h"
#include "sync_base/transfer/file_log_interceptor.h"
#include "test_support/log_tail.h"
#include "test_support/loopback_http_server.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

namespace iw::knowledge_base::test {
namespace {

using iw::test::runTask;

// The lines after the heading, up to and with the closing empty line.
QStringList blockAfter(const QStringList& lines, const QString& heading) {
    const qsizetype start = lines.indexOf(heading);
    if (start < 0) return {};
    const qsizetype end = lines.indexOf(QString(), start);
    return lines.mid(start + 1, end - start);
}

TEST(RequestLog, OneEntryPerLineOfTheAnswerAndFourForABareError) {
    iw::test::LoopbackHttpServer server;
    server.otherwise([](const iw::test::RecordedRequest&) { return iw::test::ScriptedResponse(200, "one\ntwo\nthree"); });
    QStringList lines;
    http::HttpClient client{http::HttpOptions{}};
    // The sink only appends to lines, which is declared before the client and so outlives the
    // interceptor that refers to it.
    client.addInterceptor(sync_base::FileLogInterceptor([&lines](const QString& line, std::source_location) { lines << line; }));

    http::HttpRequest request = client.prepare(QStringLiteral("GET"), QString::fromStdString(server.baseUrl()) + QStringLiteral("/mark"));
    request.responseType = http::ResponseType::plain;
    request.setHeader(QStringLiteral("x-access-token"), QStringLiteral("tok"));
    runTask(client.send(std::move(request)));
    const QStringList answer = blockAfter(lines, QStringLiteral("*** Response ***"));
    // mid(1) leaves out the first line after the heading. The body "one\ntwo\nthree" has to arrive
    // as three entries, not as one entry with line breaks in it.
    EXPECT_EQ(answer.mid(1), (QStringList{"Response Text:", "one", "two", "three", ""}));
    EXPECT_TRUE(lines.contains(QStringLiteral(" x-access-token: tok"))) << "masking is the sink's";

    // Without this the lines of the first request would still be here, and the search for the
    // heading would not be limited to the second.
    lines.clear();
    // Port 1 on the loopback address normally has no listener, so the connection fails and the
    // error carries no answer.
    http::HttpRequest refused = client.prepare(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:1/mark"));
    EXPECT_THROW(runTask(client.send(std::move(refused))), http::HttpError);
    const qsizetype heading = lines.indexOf(QStringLiteral("*** HttpError ***:"));
    ASSERT_GE(heading, 0);
    // The count includes the heading itself: heading, uri, one more line, then the closing empty
    // line.
    EXPECT_EQ(lines.size() - heading, 4);
    EXPECT_EQ(lines.value(heading + 1), QStringLiteral("uri: http://127.0.0.1:1/mark"));
    EXPECT_EQ(lines.last(), QString());
}

TEST(RequestLog, TheFileClientWritesIntoTheKnowledgeLogMasked) {
    iw::test::LoopbackHttpServer server;
    server.otherwise([](const iw::test::RecordedRequest&) { return iw::test::ScriptedResponse(200, "stored"); });
    const iw::test::LogTail knowledge(QStringLiteral("knowledge"));
    // The client under test is the one fileClient hands out, with the interceptors it already has;
    // nothing is added to it here.
    http::HttpClient& client = fileClient();
    http::HttpRequest request = client.prepare(QStringLiteral("PUT"), QString::fromStdString(server.baseUrl()) + QStringLiteral("/mark"));
    request.setHeader(QStringLiteral("Authorization"), QStringLiteral("AWS4-HMAC-SHA256 Credential=AKIDSECRET/x, Signature=abcdef0123456789"));
    request.responseType = http::ResponseType::plain;
    runTask(client.send(std::move(request)));
    // These two finds show that both the request and its answer reached the log. Without them the
    // missing signature below would prove nothing, as an empty log has no signature either.
    EXPECT_FALSE(knowledge.matching(QStringLiteral("*** Request ***")).isEmpty());
    EXPECT_FALSE(knowledge.matching(QStringLiteral("stored")).isEmpty());
    EXPECT_TRUE(knowledge.matching(QStringLiteral("abcdef0123456789")).isEmpty());
    EXPECT_EQ(server.requests().back().header("x-access-token"), "") << "no shared interceptor runs here";
}

}  // namespace
}  // namespace iw::knowledge_base::test
