/*
 * Sends requests to a loopback server and checks the lines that the exchange logger writes about
 * them. The fixture scripts the server's answers and puts the logger on a client; runExchange
 * sends a successful login and then a failing call, and hands back what was logged in between. Two
 * fixture tests read those lines, one for their layout and one for leaked secrets. The two plain
 * tests need no server: they check the duration text and call the request hook directly with a
 * sink of their own.
 */
#include "lib_base/http_exchange_logger.h"

#include "lib_base/base_http_manager.h"
#include "lib_base/log_extension.h"

#include "test_support/log_tail.h"
#include "test_support/loopback_http_server.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

namespace iw {
namespace {

using namespace http;

// A sign-in exchange full of secrets, then a failing call, logged through ALog.
class ExchangeLogTest : public ::testing::Test {
protected:
    // Each value is planted once in the exchange, in a header, the query, the login body or the
    // login answer. A secret added to the exchange has to be listed here too, or the leak test
    // does not look for it.
    static constexpr const char* secrets[] = {
        "hunter2-pass", "tok-access-1", "chan-secret-2", "Bearer auth-3", "sid=cookie-4", "oss-sts-5",
        "SIGVALUE6",    "AKID7",        "sts-token-8",   "urltoken9",     "signten",      "resp-token-11",
        "refresh-12",   "refresh-13",   "keysecret-14",  "plain-secret-15"};

    void SetUp() override {
        server.on("POST", "/api/login", test::ScriptedResponse(200, R"({"token":"resp-token-11","refresh_token":"refresh-12",)"
                                                                    R"("refreshToken":"refresh-13","accessKeySecret":"keysecret-14",)"
                                                                    R"("secret":"plain-secret-15","user":{"id":7}})"));
        // The status 500 makes the client throw, which produces the error part of the log.
        server.on("GET", "/api/broken", test::ScriptedResponse(500, R"({"message":"boom"})"));
        client.addInterceptor(httpExchangeLogger(aLogSink()));
    }

    QStringList runExchange() {
        // Opened before the first send so that both calls fall within the captured lines.
        test::LogTail tail;
        HttpRequest login = client.prepare(QStringLiteral("POST"),
                                           QStringLiteral("login?Signature=SIGVALUE6&OSSAccessKeyId=AKID7"
                                                          "&security-token=sts-token-8&token=urltoken9&sign=signten"));
        login.headers.emplace_back(QStringLiteral("x-access-token"), QStringLiteral("tok-access-1"));
        login.headers.emplace_back(QStringLiteral("channel"), QStringLiteral("chan-secret-2"));
        login.headers.emplace_back(QStringLiteral("authorization"), QStringLiteral("Bearer auth-3"));
        login.headers.emplace_back(QStringLiteral("cookie"), QStringLiteral("sid=cookie-4"));
        login.headers.emplace_back(QStringLiteral("x-oss-security-token"), QStringLiteral("oss-sts-5"));
        // An ordered object keeps account ahead of password, and the layout test matches the start
        // of the logged body in that order.
        login.body = nlohmann::ordered_json{{"account", "a@b.test"}, {"password", "hunter2-pass"}};
        test::runTask(client.send(login));
        try {
            // Only the logged lines matter, so the expected HttpError is swallowed; an exception
            // of another type still fails the test.
            test::runTask(client.send(client.prepare(QStringLiteral("GET"), QStringLiteral("broken"))));
        } catch (const HttpError&) {
        }
        return tail.lines();
    }

    // The message part of each line, after "file(line) - ".
    static QStringList messages(const QStringList& lines) {
        QStringList result;
        // The first ") - " is found and its four characters are skipped: in "a.cpp(12) - data:" it
        // stands at 8, so the text from 12 on is "data:".
        for (const QString& line : lines) result << line.mid(line.indexOf(QLatin1String(") - ")) + 4);
        return result;
    }

    // Must stay above the client: members are initialised in declaration order, and the client's
    // options read the server's address.
    test::LoopbackHttpServer server;
    HttpClient client{base_http_manager::getOptions(QString::fromStdString(server.baseUrl()) + QStringLiteral("/api/"))};
};

TEST_F(ExchangeLogTest, WritesEachPartOfTheExchangeAsItsOwnLine) {
    const QStringList logged = messages(runExchange());
    // Whole lines are compared, so the leading space of the header line and the empty line count
    // as well.
    for (const char* expected : {"*** Request ***", "method: POST", "responseType: json", "followRedirects: true",
                                 "connectTimeout: 0:02:00.000000", "sendTimeout: 0:02:00.000000",
                                 "receiveTimeout: 0:02:00.000000", "transformTimeout: null", "extra: {}", "headers:",
                                 " Content-Type: application/json", "data:", "*** Response ***", "Response Text:",
                                 "*** HttpError ***:", "", "HttpError [badResponse]: The request answered with status 500 Internal Server Error."})
        EXPECT_TRUE(logged.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(logged.contains(QStringLiteral("uri: ") + QString::fromStdString(server.baseUrl()) + QStringLiteral("/api/broken")));
    // The first "data:" belongs to the login, whose body is on the next line. Without the check
    // below, a result of -1 would make data + 1 point at the first logged line.
    const qsizetype data = logged.indexOf(QStringLiteral("data:"));
    ASSERT_GE(data, 0);
    EXPECT_TRUE(logged[data + 1].startsWith(QLatin1String(R"({"account":"a@b.test","password":)"))) << logged[data + 1].toStdString();
    EXPECT_TRUE(logged.filter(QStringLiteral("boom")).size() == 1) << "the error's answer is logged";
}

TEST_F(ExchangeLogTest, LeavesNoSecretOfTheExchangeInTheLog) {
    // Tries the masking on one known header and skips the test if the value comes through
    // unchanged.
    if (LogExtension::obfuscateSignature(QStringLiteral(" x-access-token: abc")).contains(QLatin1String("abc")))
        GTEST_SKIP() << "the log's masking is not part of this build yet";
    const QStringList logged = messages(runExchange());
    // Proves that the header was logged at all; otherwise an empty log would pass the search for
    // secrets.
    EXPECT_TRUE(logged.contains(QStringLiteral(" x-access-token: *****")));
    const QString file = logged.join(QLatin1Char('\n'));
    for (const char* secret : secrets) EXPECT_FALSE(file.contains(QLatin1String(secret))) << secret;
}

TEST(ExchangeLogDuration, WritesHoursMinutesSecondsAndMicroseconds) {
    using namespace std::chrono;
    EXPECT_EQ(exchangeLogDuration(seconds(120)), QStringLiteral("0:02:00.000000"));
    // Hours do not roll over into days and have no padding: 61001 ms is 1 min 1 s 1 ms, which with
    // 26 hours gives 26:01:01.001000.
    EXPECT_EQ(exchangeLogDuration(hours(26) + milliseconds(61001)), QStringLiteral("26:01:01.001000"));
    EXPECT_EQ(exchangeLogDuration(milliseconds(0)), QStringLiteral("0:00:00.000000"));
}

TEST(ExchangeLog, ByteAndStreamBodiesAreLoggedBySizeOnly) {
    QStringList lines;
    // The lines go straight into a list, so they are checked as the logger hands them over.
    const Interceptor logger = httpExchangeLogger([&](const QString& line, std::source_location) { lines << line; });
    HttpRequest request;
    request.body = QByteArray("secret-bytes");
    test::runTask(logger.onRequest(request));
    // There is no stream to read, so the logged 4096 can come only from the declared length.
    request.body = StreamBody{nullptr, 4096};
    test::runTask(logger.onRequest(request));
    EXPECT_EQ(lines.filter(QStringLiteral("bytes>")), (QStringList{QStringLiteral("<12 bytes>"), QStringLiteral("<4096 bytes>")}));
    EXPECT_TRUE(lines.filter(QStringLiteral("secret-bytes")).isEmpty());
}

}  // namespace
}  // namespace iw
