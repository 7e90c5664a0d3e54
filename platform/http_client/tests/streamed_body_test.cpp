// Streamed answer bodies: a sink takes the chunks one awaited step at a time, holds the sender
// back while it is slow, sees the head first, keeps the bytes that came before a broken
// connection, and ends the call when it fails.

#include "http_client/http_client.h"

#include "test_support/loopback_http_server.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace iw::http {
namespace {

using test::runTask;
using namespace std::chrono_literals;

constexpr std::size_t largestBody = 64 * 1024 * 1024;

// The bytes every body is cut from: byte i is i mod 251, so a lost or doubled block shows.
const std::string& pattern() {
    static const std::string bytes = [] {
        std::string built(largestBody, '\0');
        for (std::size_t i = 0; i < built.size(); ++i) built[i] = static_cast<char>(i % 251);
        return built;
    }();
    return bytes;
}

// Serves GET /body: `size` pattern bytes announced by length, written in 64 KiB blocks while it
// counts what the connection took; `cutAfter` closes the connection after that many bytes.
class CountingServer {
public:
    explicit CountingServer(std::size_t size, std::size_t cutAfter = SIZE_MAX) {
        pattern();
        server_.Get("/body", [this, size, cutAfter](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(size, "application/octet-stream",
                                          [this, cutAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              if (offset >= cutAfter) return false;
                                              const std::size_t block = std::min({length, std::size_t(64 * 1024), cutAfter - offset});
                                              if (!sink.write(pattern().data() + offset, block)) {
                                                  refused_ = true;
                                                  return false;
                                              }
                                              written_ += block;
                                              return true;
                                          });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~CountingServer() {
        server_.stop();
        thread_.join();
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/body").arg(port_); }
    std::size_t written() const { return written_; }
    // A write failed: the client closed the connection.
    bool refused() const { return refused_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::size_t> written_{0};
    std::atomic<bool> refused_{false};
};

// What a sink saw.
struct Received {
    std::vector<int> heads;  // the status of each begin
    std::string bytes;
    std::size_t chunks = 0;
    std::size_t largestChunk = 0;
    std::size_t largestLead = 0;  // how far the server was ahead of the sink at most
    bool inOrder = true;
};

QCoro::Task<> takeSlowly(Received* received, const CountingServer* server, QByteArray chunk, std::chrono::milliseconds pause) {
    received->inOrder = received->inOrder && pattern().compare(received->bytes.size(), static_cast<std::size_t>(chunk.size()),
                                                               chunk.constData(), static_cast<std::size_t>(chunk.size())) == 0;
    received->bytes.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    ++received->chunks;
    received->largestChunk = std::max(received->largestChunk, static_cast<std::size_t>(chunk.size()));
    received->largestLead = std::max(received->largestLead, server->written() - std::min(server->written(), received->bytes.size()));
    if (pause.count() > 0) co_await QCoro::sleepFor(pause);
}

QCoro::Task<> noteHead(Received* received, const HttpResponse& head) {
    received->heads.push_back(head.statusCode);
    co_return;
}

BodySink recordingSink(Received* received, const CountingServer* server, std::chrono::milliseconds pause = 0ms) {
    BodySink sink;
    sink.begin = [received](const HttpResponse& head) { return noteHead(received, head); };
    sink.write = [received, server, pause](QByteArray chunk) { return takeSlowly(received, server, std::move(chunk), pause); };
    return sink;
}

HttpRequest getOf(const CountingServer& server) {
    HttpRequest request;
    request.path = server.url();
    request.responseType = ResponseType::bytes;
    return request;
}

TEST(StreamedBody, ASlowSinkHoldsTheSenderBackAndGetsEveryByteInOrder) {
    constexpr std::size_t size = 48 * 1024 * 1024;
    CountingServer server(size);
    HttpClient client(HttpOptions{});
    Received received;
    HttpRequest request = getOf(server);
    request.receiveBufferSize = 256 * 1024;
    request.receiveSink = recordingSink(&received, &server, 4ms);

    const HttpResponse response = runTask(client.send(request));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.data, ResponseData(QByteArray()));
    EXPECT_EQ(received.heads, std::vector<int>{200});
    EXPECT_EQ(received.bytes.size(), size);
    EXPECT_TRUE(received.inOrder);
    EXPECT_LE(received.largestChunk, std::size_t(256 * 1024));
    // Unheld, the sender would be nearly the whole body ahead of a sink this slow; held back, only
    // the reply's buffer and the socket buffers lie between them.
    EXPECT_LT(received.largestLead, std::size_t(16 * 1024 * 1024)) << "chunks: " << received.chunks;
}

TEST(StreamedBody, TheBytesBeforeABrokenConnectionReachTheSinkAndTheCallFails) {
    CountingServer server(500000, 300000);
    HttpClient client(HttpOptions{});
    Received received;
    HttpRequest request = getOf(server);
    request.receiveSink = recordingSink(&received, &server);

    try {
        runTask(client.send(request));
        ADD_FAILURE() << "a cut body ended as an answer";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::connectionError);
    }
    EXPECT_EQ(received.heads, std::vector<int>{200});
    EXPECT_EQ(received.bytes.size(), 300000u);
    EXPECT_TRUE(received.inOrder);
}

QCoro::Task<> failOnSecond(int* calls, QByteArray) {
    if (++*calls == 2) throw IwError(QStringLiteral("the disk is full"));
    co_return;
}

QCoro::Task<> refuseHead(const HttpResponse& head) {
    throw HttpError(HttpErrorKind::cancel, head.request, QStringLiteral("stopped at the head"));
    co_return;
}

TEST(StreamedBody, ASinkThatFailsEndsTheCallAndDropsTheConnection) {
    constexpr std::size_t size = largestBody;
    CountingServer server(size);
    HttpClient client(HttpOptions{});
    int calls = 0;
    HttpRequest request = getOf(server);
    request.receiveBufferSize = 64 * 1024;
    request.receiveSink.write = [&calls](QByteArray chunk) { return failOnSecond(&calls, std::move(chunk)); };
    try {
        runTask(client.send(request));
        ADD_FAILURE() << "the call succeeded";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::unknown);
        EXPECT_EQ(error.message(), QStringLiteral("the disk is full"));
    }
    EXPECT_EQ(calls, 2) << "no chunk after the failed one";
    EXPECT_TRUE(test::waitUntil([&] { return server.refused(); })) << "the connection was dropped";
    EXPECT_LT(server.written(), size);

    // An HttpError of the sink goes on as it is.
    request.receiveSink.begin = refuseHead;
    try {
        runTask(client.send(request));
        ADD_FAILURE() << "the call succeeded";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::cancel);
        EXPECT_EQ(error.message(), QStringLiteral("stopped at the head"));
    }
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace iw::http
