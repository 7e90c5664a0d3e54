/*
 * Drives an HttpClient against small servers on the loopback interface and checks both what went
 * over the wire and what came back to the caller. A typical test scripts an answer, lets prepare()
 * build a request, blocks on send() through runTask, then compares the server's recorded requests
 * with the response or the caught HttpError. Tests that expect a failure go through failureOf,
 * except the receive timeout one, which must move a fake clock while the call is still pending and
 * so starts its own coroutine. Interceptors are added before the first send, and buffers, counters
 * and flags that callbacks refer to live in the test body, so they have to outlast the call.
 */
#include "http_client/http_client.h"

#include "test_support/fake_clock.h"
#include "test_support/loopback_http_server.h"
#include "test_support/raw_http_capture.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace iw::http {
namespace {

using test::LoopbackHttpServer;
using test::runTask;
using test::ScriptedResponse;
using test::waitUntil;
using namespace std::chrono_literals;

// The base URL ends in "/api/", so a request path "x" arrives at the server as "/api/x", the form
// in which the scripted routes are registered. All three time limits are 120 s; the receive
// timeout test counts its clock steps against that number.
HttpOptions optionsFor(const LoopbackHttpServer& server) {
    HttpOptions options;
    options.baseUrl = QString::fromStdString(server.baseUrl()) + QStringLiteral("/api/");
    options.contentType = QStringLiteral("application/json");
    options.connectTimeout = options.sendTimeout = options.receiveTimeout = 120s;
    return options;
}

// Runs the call and returns the error it ends with (a test failure when it succeeds).
HttpError failureOf(HttpClient& client, HttpRequest request) {
    try {
        // Only HttpError is caught. Any other exception type leaves this function and fails the
        // test, so an error the client did not wrap shows up.
        runTask(client.send(std::move(request)));
    } catch (const HttpError& error) {
        return error;
    }
    ADD_FAILURE() << "the call succeeded";
    return HttpError(HttpErrorKind::unknown, {}, QStringLiteral("no error"));
}

Interceptor addingHeader(QString name, QString value) {
    Interceptor interceptor;
    // The captured name and value live in the lambda object, not in the coroutine frame. They are
    // read before any suspension, so the coroutine does not depend on the lambda after its first
    // step.
    interceptor.onRequest = [name, value](HttpRequest request) -> QCoro::Task<RequestStep> {
        request.headers.emplace_back(name, value);
        co_return RequestStep::next(std::move(request));
    };
    return interceptor;
}

TEST(HttpClient, SendsTheJsonBodyByteExactInKeyOrder) {
    LoopbackHttpServer server;
    server.on("POST", "/api/files/list", ScriptedResponse(200, R"({"b":1,"a":[true,null]})"));
    HttpClient client(optionsFor(server));

    // The path starts with a slash and the base URL ends with one; the route matches only if
    // joining them gives "/api/files/list" with a single slash.
    HttpRequest request = client.prepare(QStringLiteral("POST"), QStringLiteral("/files/list"));
    // ordered_json keeps insertion order where plain nlohmann::json would sort the keys, so "zeta"
    // must stay ahead of "alpha" and "y" ahead of "x". The "ü" must go out as its UTF-8 bytes, not
    // as an escape.
    request.body = nlohmann::ordered_json{{"zeta", 1}, {"alpha", "ü"}, {"mid", {{"y", 2}, {"x", 3}}}};
    const HttpResponse response = runTask(client.send(request));

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, R"({"zeta":1,"alpha":"ü","mid":{"y":2,"x":3}})");
    EXPECT_EQ(received[0].header("Content-Type"), "application/json");
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(std::get<nlohmann::ordered_json>(response.data).dump(), R"({"b":1,"a":[true,null]})");
}

TEST(HttpClient, InterceptorHeadersGoOutInOrderAndEmptyValuesAreKept) {
    test::RawHttpCapture capture;
    HttpOptions options;
    options.baseUrl = capture.baseUrl();
    HttpClient client(options);
    client.addInterceptor(addingHeader(QStringLiteral("x-first"), QStringLiteral("1")));
    // A null QString as the value: the header still has to go out, as "x-oss-date: " with nothing
    // after the space.
    client.addInterceptor(addingHeader(QStringLiteral("x-oss-date"), QString()));
    client.addInterceptor(addingHeader(QStringLiteral("x-last"), QStringLiteral("3")));

    runTask(client.send(client.prepare(QStringLiteral("GET"), QStringLiteral("/x"))));

    // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(capture.heads().size(), 1);
    // filter keeps the order of the lines, so the comparison covers the order of the interceptors
    // as well as their headers.
    const QStringList ours = capture.heads()[0].filter(QRegularExpression(QStringLiteral("^x-")));
    EXPECT_EQ(ours, (QStringList{QStringLiteral("x-first: 1"), QStringLiteral("x-oss-date: "), QStringLiteral("x-last: 3")}));
}

TEST(HttpClient, DecodesTheAnswerAsTheRequestAsks) {
    LoopbackHttpServer server;
    server.on("GET", "/api/x", ScriptedResponse(200, "not json"));
    server.on("GET", "/api/empty", ScriptedResponse(200, ""));
    HttpClient client(optionsFor(server));
    // ResponseData is compared by alternative as well as by value: the same eight characters must
    // arrive as a QString for plain and as a QByteArray for bytes. A default ordered_json is null,
    // which is what an empty JSON body has to give.
    struct Row {
        const char* name;
        const char* path;
        ResponseType type;
        ResponseData expected;
    } rows[] = {
        {"text that is not JSON stays text", "x", ResponseType::json, QStringLiteral("not json")},
        {"an empty JSON body is null", "empty", ResponseType::json, nlohmann::ordered_json()},
        {"plain", "x", ResponseType::plain, QStringLiteral("not json")},
        {"bytes", "x", ResponseType::bytes, QByteArray("not json")},
    };
    for (const Row& row : rows) {
        HttpRequest request = client.prepare(QStringLiteral("GET"), QString::fromLatin1(row.path));
        request.responseType = row.type;
        EXPECT_EQ(runTask(client.send(request)).data, row.expected) << row.name;
    }
}

TEST(HttpClient, StreamBodiesGoOutWithTheirLengthAndReportProgress) {
    LoopbackHttpServer server;
    server.on("PUT", "/api/blob", ScriptedResponse(200, "{}"));
    HttpClient client(optionsFor(server));
    QBuffer device;
    device.setData(QByteArray(100000, 'z'));
    device.open(QIODevice::ReadOnly);

    HttpRequest request = client.prepare(QStringLiteral("PUT"), QStringLiteral("blob"));
    // The body holds only a pointer to the device, so the buffer must stay open and alive until
    // send() has finished.
    request.body = StreamBody{&device, device.size()};
    std::pair<qint64, qint64> lastProgress;
    // Overwritten on every report, so only the last one is checked: done equals total at 100000.
    request.onSendProgress = [&](qint64 done, qint64 total) { lastProgress = {done, total}; };
    runTask(client.send(request));

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, std::string(100000, 'z'));
    EXPECT_EQ(lastProgress, std::make_pair(qint64(100000), qint64(100000)));
}

TEST(HttpClient, AReceiveDeviceTakesASuccessfulBodyAndLeavesAnErrorBodyInTheAnswer) {
    LoopbackHttpServer server;
    const std::string big(300000, 'q');
    server.on("GET", "/api/blob", ScriptedResponse(200, big));
    server.on("GET", "/api/missing", ScriptedResponse(404, "gone"));
    HttpClient client(optionsFor(server));

    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    HttpRequest request = client.prepare(QStringLiteral("GET"), QStringLiteral("blob"));
    request.responseType = ResponseType::bytes;
    request.receiveDevice = &sink;
    // The bytes went to the device, so the answer carries an empty QByteArray and not a second
    // copy of the body.
    EXPECT_EQ(runTask(client.send(request)).data, ResponseData(QByteArray()));
    EXPECT_EQ(sink.data().toStdString(), big);

    QBuffer untouched;
    untouched.open(QIODevice::WriteOnly);
    request = client.prepare(QStringLiteral("GET"), QStringLiteral("missing"));
    request.responseType = ResponseType::bytes;
    // With a 404 the body belongs to the error: "gone" must be found in its response and the
    // device must stay empty.
    request.receiveDevice = &untouched;
    const HttpError error = failureOf(client, request);
    ASSERT_TRUE(error.response().has_value());
    EXPECT_EQ(error.response()->data, ResponseData(QByteArray("gone")));
    EXPECT_TRUE(untouched.data().isEmpty());

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    request = client.prepare(QStringLiteral("GET"), QStringLiteral("blob"));
    request.receiveDevice = &readOnly;
    EXPECT_EQ(failureOf(client, request).kind(), HttpErrorKind::unknown) << "a device that takes no bytes fails the call";
}

TEST(HttpClient, AFilePartIsStreamedFromDiskAsMultipartFormData) {
    LoopbackHttpServer server;
    server.on("POST", "/api/user/avatar/upload", ScriptedResponse(200, "{}"));
    HttpClient client(optionsFor(server));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("b.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 8 is given explicitly, and the 70000 zero bytes would end the content early
    // wherever it was handled as a C string. In all 8 + 70000 + 3 = 70011 bytes must arrive, with
    // "end" proving the tail was sent.
    const QByteArray content = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(70000, '\0') + "end";
    file.write(content);
    // Closing flushes the buffered bytes to disk; the upload opens the file by name and would
    // otherwise see a short one.
    file.close();

    HttpRequest request = client.prepare(QStringLiteral("POST"), QStringLiteral("user/avatar/upload"));
    request.setHeader(QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data"));
    request.body = MultipartFileBody{QStringLiteral("file"), QStringLiteral("b.png"), file.fileName(), QStringLiteral("image/png")};
    runTask(client.send(request));

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    // rfind with position 0 is a prefix test. The request named the type without a boundary, so
    // the boundary must have been added on the way out.
    EXPECT_EQ(received[0].header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(received[0].parts.size(), 1u);
    EXPECT_EQ(received[0].parts[0].name, "file");
    EXPECT_EQ(received[0].parts[0].fileName, "b.png");
    EXPECT_EQ(received[0].parts[0].contentType, "image/png");
    EXPECT_EQ(received[0].parts[0].content, content.toStdString());

    // The same request now names a file that does not exist. The call must fail before anything is
    // sent, so the server's count stays at the 1 from the first upload.
    request.body = MultipartFileBody{QStringLiteral("file"), QStringLiteral("gone.png"), dir.filePath(QStringLiteral("gone.png"))};
    EXPECT_EQ(failureOf(client, request).kind(), HttpErrorKind::unknown);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, ARequestStageThatRejectsSendsNothing) {
    LoopbackHttpServer server;
    HttpClient client(optionsFor(server));
    Interceptor failing;
    failing.onRequest = [](HttpRequest request) -> QCoro::Task<RequestStep> {
        co_return RequestStep::reject(HttpError(HttpErrorKind::unknown, request, QStringLiteral("error channel")));
    };
    client.addInterceptor(failing);

    const HttpError error = failureOf(client, client.prepare(QStringLiteral("GET"), QStringLiteral("x")));
    EXPECT_EQ(error.message(), QStringLiteral("error channel"));
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, AnInterceptorThatThrowsEndsTheCallWithAnUnknownError) {
    LoopbackHttpServer server;
    HttpClient client(optionsFor(server));
    Interceptor throwing;
    // Without a co_await or co_return this lambda is an ordinary function, not a coroutine. The
    // exception therefore leaves the call to onRequest itself, before there is a task to await,
    // and the client has to cover that point too.
    throwing.onRequest = [](HttpRequest) -> QCoro::Task<RequestStep> { throw std::runtime_error("no token store"); };
    client.addInterceptor(throwing);

    const HttpError error = failureOf(client, client.prepare(QStringLiteral("GET"), QStringLiteral("x")));
    EXPECT_EQ(error.kind(), HttpErrorKind::unknown);
    EXPECT_EQ(error.message(), QStringLiteral("no token store"));
    EXPECT_EQ(error.request().path, QStringLiteral("x"));
}

TEST(HttpClient, ErrorStagesPassAnUnauthorisedAnswerOnAsBadResponse) {
    LoopbackHttpServer server;
    server.on("GET", "/api/me", ScriptedResponse(401, R"({"code":"E0401"})"));
    HttpClient client(optionsFor(server));
    std::vector<int> seenByStages;
    for (int stage = 0; stage < 2; ++stage) {
        Interceptor passing;
        passing.onError = [&seenByStages](HttpError error) -> QCoro::Task<ErrorStep> {
            // Records 0 for an error without a response, so the expected {401, 401} shows that
            // both stages ran and that the first handed the response on intact.
            seenByStages.push_back(error.response() ? error.response()->statusCode : 0);
            co_return ErrorStep::next(std::move(error));
        };
        client.addInterceptor(passing);
    }

    const HttpError error = failureOf(client, client.prepare(QStringLiteral("GET"), QStringLiteral("me")));
    EXPECT_EQ(error.kind(), HttpErrorKind::badResponse);
    ASSERT_TRUE(error.response());
    EXPECT_EQ(error.response()->statusCode, 401);
    EXPECT_EQ(std::get<nlohmann::ordered_json>(error.response()->data)["code"], "E0401");
    EXPECT_EQ(seenByStages, (std::vector<int>{401, 401}));
}

TEST(HttpClient, ResponseAndErrorStagesCanReplaceTheOutcome) {
    LoopbackHttpServer server;
    server.on("GET", "/api/ok", ScriptedResponse(200, R"({"from":"server"})"));
    server.on("GET", "/api/gone", ScriptedResponse(410, "{}"));
    HttpClient client(optionsFor(server));
    Interceptor replacing;
    replacing.onResponse = [](HttpResponse response) -> QCoro::Task<ResponseStep> {
        response.data = nlohmann::ordered_json{{"from", "interceptor"}};
        co_return ResponseStep::next(std::move(response));
    };
    replacing.onError = [](HttpError error) -> QCoro::Task<ErrorStep> {
        // Dereferencing relies on the error having a response, which holds here because the
        // failure comes from a 410 answer.
        HttpResponse recovered = *error.response();
        recovered.data = QStringLiteral("recovered");
        // resolve turns the failure into a normal result, so send() returns instead of throwing.
        // The caller must see "recovered", so the onResponse above must not replace the data
        // afterwards.
        co_return ErrorStep::resolve(std::move(recovered));
    };
    client.addInterceptor(replacing);

    EXPECT_EQ(runTask(client.send(client.prepare(QStringLiteral("GET"), QStringLiteral("ok")))).data,
              ResponseData(nlohmann::ordered_json{{"from", "interceptor"}}));
    EXPECT_EQ(runTask(client.send(client.prepare(QStringLiteral("GET"), QStringLiteral("gone")))).data,
              ResponseData(QStringLiteral("recovered")));
}

TEST(HttpClient, AServerThatNeverAnswersFailsWithReceiveTimeoutOnTheClock) {
    test::FakeClock clock;
    clock.install();
    // Declared before the server, so these three are destroyed after it; its handler uses them by
    // reference.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    LoopbackHttpServer server;
    server.on("GET", "/api/slow", [&](const test::RecordedRequest&) {
        std::unique_lock lock(mutex);
        // Keeps the request open without an answer until the test sets release; the predicate also
        // covers a release that comes before the wait begins.
        released.wait(lock, [&] { return release; });
        return ScriptedResponse(200, "{}");
    });
    HttpClient client(optionsFor(server));
    HttpRequest request = client.prepare(QStringLiteral("GET"), QStringLiteral("slow"));
    bool sent = false;
    request.onSendProgress = [&](qint64, qint64) { sent = true; };

    std::optional<HttpError> failure;
    // The lambda has a name because its captures are reached through the lambda object, which must
    // outlive the suspended coroutine; a temporary would be gone after the first suspension.
    auto call = [&]() -> QCoro::Task<> {
        try {
            co_await client.send(request);
        } catch (const HttpError& error) {
            failure = error;
        }
    };
    QCoro::Task<> running = call();
    // Both conditions must hold before the clock moves. The connect and send limits are also 120
    // s, so advancing earlier could end the call with a different timeout.
    ASSERT_TRUE(waitUntil([&] { return sent && server.requests().size() == 1; }));
    // 119 s is one short of the limit, so the call must still be pending; the further second makes
    // 120 s and ends it.
    clock.advance(119s);
    EXPECT_FALSE(failure);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->kind(), HttpErrorKind::receiveTimeout);
    EXPECT_EQ(server.requests().size(), 1u);
    {
        // Sets the flag under the handler's mutex so the wake-up cannot be missed, and lets the
        // blocked handler finish before the server is destroyed.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
}

TEST(HttpClient, ACancelledTokenEndsTheCallWithItsReason) {
    LoopbackHttpServer server;
    HttpClient client(optionsFor(server));
    HttpRequest request = client.prepare(QStringLiteral("GET"), QStringLiteral("x"));
    // Cancelled before send() is called, so the request must never reach the server, and the
    // reason given here becomes the error's message.
    request.cancelToken.cancel(QStringLiteral("page closed"));

    const HttpError error = failureOf(client, request);
    EXPECT_EQ(error.kind(), HttpErrorKind::cancel);
    EXPECT_EQ(error.message(), QStringLiteral("page closed"));
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, ARefusedConnectionIsAConnectionError) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port is read while the probe still listens, since a closed QTcpServer reports 0. Closing
    // it then leaves a port number on which nothing accepts, so the connection is refused.
    const quint16 closedPort = probe.serverPort();
    probe.close();
    HttpClient client(HttpOptions{});
    const HttpError error = failureOf(
        client, client.prepare(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)));
    EXPECT_EQ(error.kind(), HttpErrorKind::connectionError);
}

}  // namespace
}  // namespace iw::http
