// socketFileUpload of a 256 MiB file to a sink on loopback that reads everything and answers
// "HTTP/1.1 200 OK" once the whole file has arrived, against a plain QTcpSocket writing the
// same head and bytes to the same sink. The measured side reports its resident-memory growth:
// the file is streamed, never read whole, so it must stay under 64 MiB.

#include "assistant/model/net/tablet_link_ports.h"
#include "assistant/model/net/transfer_provider.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"
#include "test_support/run_task.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using namespace iw;
using iw::test::runTask;

constexpr qint64 fileSize = 256LL * 1024 * 1024;

// Reads each connection to its end and answers once the announced bytes have arrived.
class Sink {
public:
    // The sink works from the event loop of the thread that builds it, so a sender on that thread
    // must wait in an event loop and not block.
    Sink() {
        // Port 0 lets the system choose a free port, which port() then reports.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One newConnection signal can stand for several waiting connections, hence the loop.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Counts per connection, so each repetition starts from zero; the lambda's shared
                // pointer keeps the count as long as the connection to it exists.
                auto received = std::make_shared<qint64>(0);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    *received += socket->readAll().size();
                    if (*received >= expected) socket->write("HTTP/1.1 200 OK\r\n");
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    // Must be set before the first client connects: at 0, the first bytes of any size would
    // already be answered.
    qint64 expected = 0;  // head and file

private:
    QTcpServer server_;
};

struct World {
    QTemporaryDir folder;
    Sink sink;
    QString file;
    QByteArray head;

    World() {
        auto links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        // The upload is given only a host address, so its port is directed to the sink here,
        // before a benchmark runs.
        assistant::tabletLinkPorts().transfer = sink.port();
        file = folder.path() + QStringLiteral("/upload.bin");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write the file");
        QByteArray block(8 * 1024 * 1024, 'b');
        // 32 blocks of 8 MiB make exactly 256 MiB. A block size that does not divide fileSize
        // would write past it, and the sink would then expect too few bytes.
        for (qint64 written = 0; written < fileSize; written += block.size()) out.write(block);
        out.close();
        namespace tp = assistant::transfer_provider;
        // File name, token and size must agree with what BM_SocketFileUpload sends, because the
        // length of this head enters the sink's count. A longer head than the real one would leave
        // the sink waiting for bytes that never come.
        head = tp::toGb18030(tp::uploadHeaderBlock(QStringLiteral("upload.bin"), QStringLiteral("tok"), links->_getClientId(), fileSize)) +
               "POST / HTTP/1.1\r\nHost:127.0.0.1\r\n\r\n\r\n";
        sink.expected = head.size() + fileSize;
    }
};

// A pointer and not a function static, so that main can destroy the sockets and the folder while
// the application object still exists.
std::unique_ptr<World> theWorld;
World& world() {
    if (!theWorld) theWorld = std::make_unique<World>();
    return *theWorld;
}

qint64 residentBytes() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    // The second field of statm is the resident size in pages, taken here as 4 KiB each: 25,600
    // pages give 100 MiB. An unreadable file counts as 0.
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// The same bytes through a plain socket, 1 MiB at a time as the write buffer drains, until the
// sink's status line arrives.
void BM_PlainSocket(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        QTcpSocket socket;
        QEventLoop loop;
        QFile file(w.file);
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read the file");
        // Tops the write buffer up in 64 KiB pieces until at least 1 MiB is waiting, then leaves
        // it to the next bytesWritten. This keeps the baseline from holding the whole file in
        // memory as well.
        auto feed = [&] {
            while (socket.bytesToWrite() < 1024 * 1024 && !file.atEnd()) socket.write(file.read(64 * 1024));
        };
        QObject::connect(&socket, &QTcpSocket::connected, [&] {
            // The head goes first; feed() then appends the file behind it in the same buffer.
            socket.write(w.head);
            feed();
        });
        QObject::connect(&socket, &QTcpSocket::bytesWritten, feed);
        // The sink sends nothing before it has the full count, so the first readable bytes mark
        // the end of the transfer. An error also ends the wait.
        QObject::connect(&socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        socket.connectToHost(QHostAddress::LocalHost, w.sink.port());
        loop.exec();
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void BM_SocketFileUpload(benchmark::State& state) {
    World& w = world();
    double growthMiB = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        // Starting from the value before the upload keeps the growth from going negative when
        // memory shrinks.
        qint64 peak = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentBytes()); });
        // Samples every 20 ms, and only while this thread's event loop runs; a shorter peak can
        // fall between two samples.
        sampler.start(20);
        runTask(assistant::transfer_provider::socketFileUpload(QStringLiteral("127.0.0.1"), QStringLiteral("upload.bin"), w.file,
                                                               QStringLiteral("tok"), http::CancelToken(), [](qint64, qint64) {}));
        sampler.stop();
        // Growth from 100 to 112 MiB is reported as 12.
        growthMiB = std::max(growthMiB, double(peak - before) / (1024.0 * 1024.0));
    }
    state.counters["rss_growth_mib"] = growthMiB;
    state.SetBytesProcessed(state.iterations() * fileSize);
}

BENCHMARK(BM_PlainSocket)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_SocketFileUpload)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Mirrors Iterations(1), Repetitions(5) and UseRealTime() in the registrations; change them
    // together.
    const std::string suffix = "/iterations:1/repeats:5/real_time";
    const std::string plain = "BM_PlainSocket" + suffix;
    const std::string upload = "BM_SocketFileUpload" + suffix;
    // The upload may take at most 1.2 times the plain socket's time, and its counter is held to
    // the 64 MiB limit.
    const int code = iw::bench::runInterleavedWithRatios(argc, argv, {{plain, upload, "socketFileUpload / plain QTcpSocket", 1.2}},
                                                         {{upload, "rss_growth_mib", "resident growth in MiB (under 64)", 64.0}});
    // Has to come before application goes out of scope, as the server inside belongs to Qt's event
    // handling.
    theWorld.reset();
    return code;
}
