// A 512 MiB multipart upload in 8 MiB parts to the S3-compatible test peer on loopback, each
// request signed through the fake cloud's file/s3/auth as in the application, against
// `curl --aws-sigv4 -T` of the same file to the same peer (one signed PUT, curl signing
// itself). The measured side reports its resident-memory growth over the upload (parts stream
// from disk, so it must stay below two parts) and how its time splits: the completion request,
// in which the peer reads its stored parts and writes the object again, and all the rest. The
// completion is the peer's own cost, which a single PUT does not have: a client of no cost at
// all still takes curl's time plus the completion, so its ratio is printed beside the whole one.

#include "fake_cloud/fake_cloud.h"
#include "assistant/model/net/interceptor.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/settings_service.h"
#include "new_sync/net/api_client.h"
#include "new_sync/net/file_client.h"
#include "http_client/interceptor.h"
#include "test_support/node_s3_peer.h"
#include "test_support/run_task.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

using namespace iw;
using iw::test::NodeS3Peer;
using iw::test::S3TestAccount;
using iw::test::runTask;
using namespace iw::test::fake_cloud;

constexpr qint64 fileSize = 512LL * 1024 * 1024;
constexpr qint64 partSize = 8LL * 1024 * 1024;

// The completion request's start and end on the bench clock, seen by an interceptor of the
// store client: a POST with an upload id and no part number.
QElapsedTimer benchClock;
qint64 completionStartMs = -1;
qint64 completionEndMs = -1;

bool isCompletion(const http::HttpRequest& request) {
    const QString query = request.uri().query();
    return request.method == QLatin1String("POST") && query.contains(QLatin1String("uploadId=")) &&
           !query.contains(QLatin1String("partNumber="));
}

void timeCompletions() {
    benchClock.start();
    http::Interceptor timing;
    timing.onRequest = [](http::HttpRequest request) -> QCoro::Task<http::RequestStep> {
        if (isCompletion(request)) completionStartMs = benchClock.elapsed();
        co_return http::RequestStep::next(std::move(request));
    };
    timing.onResponse = [](http::HttpResponse response) -> QCoro::Task<http::ResponseStep> {
        if (isCompletion(response.request)) completionEndMs = benchClock.elapsed();
        co_return http::ResponseStep::next(std::move(response));
    };
    file_sync::fileClient().addInterceptor(std::move(timing));
}

// The peer, the fake cloud that signs for it, and the signed-in client state, made once.
struct World {
    QTemporaryDir folder;
    NodeS3Peer peer;
    FakeCloud cloud;
    QString file;
    std::unique_ptr<file_sync::ApiClient> client;

    World() {
        AppMeta::init(QStringLiteral("1234"));
        auto auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        auto links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        auto settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        HttpManager::_getInstance().client().addInterceptor(assistant::getInterceptor([](const QString&) {}));
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        const std::string token = cloud.withModel([this](CloudModel& model) {
            model.upload.s3 = {"http://127.0.0.1:" + std::to_string(peer.port()), S3TestAccount::bucket, S3TestAccount::accessKeyId,
                               S3TestAccount::secret};
            return model.issueToken(model.addUser({.email = "a@b.c", .userName = "Ada", .fileServer = "1"}).userId);
        });
        auth->setToken(QString::fromStdString(token));
        client = std::make_unique<file_sync::ApiClient>([] { return QStringLiteral("code-1"); });
        file = folder.path() + QStringLiteral("/upload.bin");
        writeSeededFile(file);
        timeCompletions();
    }

    static void writeSeededFile(const QString& path) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write the upload file");
        std::mt19937_64 generator(7);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0; written < fileSize; written += block.size()) {
            for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
                const std::uint64_t value = generator();
                std::memcpy(block.data() + i, &value, 8);
            }
            out.write(block);
        }
    }
};

std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) theWorld = std::make_unique<World>();
    return *theWorld;
}

qint64 residentBytes() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

void BM_CurlSigV4Put(benchmark::State& state) {
    World& w = world();
    const QString url = QStringLiteral("http://127.0.0.1:%1/%2/curl-object").arg(w.peer.port()).arg(QLatin1String(S3TestAccount::bucket));
    for (auto _ : state) {
        QProcess curl;
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"), QStringLiteral("%{http_code}"),
                    QStringLiteral("--aws-sigv4"), QStringLiteral("aws:amz:us-east-1:s3"), QStringLiteral("--user"),
                    QStringLiteral("%1:%2").arg(QLatin1String(S3TestAccount::accessKeyId), QLatin1String(S3TestAccount::secret)),
                    QStringLiteral("-H"), QStringLiteral("x-amz-content-sha256: UNSIGNED-PAYLOAD"), QStringLiteral("-T"), w.file, url});
        if (!curl.waitForFinished(600000) || curl.readAllStandardOutput() != "200") state.SkipWithError("curl's upload failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void BM_MultipartUpload(benchmark::State& state) {
    World& w = world();
    const QString url = QStringLiteral("http://127.0.0.1:%1/%2/client-object").arg(w.peer.port()).arg(QLatin1String(S3TestAccount::bucket));
    double growthMiB = 0;
    double completionMs = 0;
    double withoutCompletionMs = 0;
    int run = 0;
    for (auto _ : state) {
        // A fresh resume key each time: every run is a whole upload.
        const QString key = QStringLiteral("bench-%1").arg(run++);
        const qint64 before = residentBytes();
        qint64 peak = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentBytes()); });
        sampler.start(20);
        completionStartMs = completionEndMs = -1;
        const qint64 start = benchClock.elapsed();
        // Progress is reported as in the application, per chunk sent.
        const http::ProgressCallback progress = [](qint64, qint64) {};
        runTask(w.client->_s3SeparateUploadResume(w.file, QStringLiteral("client-object"), url, url + QStringLiteral("?uploads"),
                                                  QStringLiteral("1"), key, progress));
        const qint64 end = benchClock.elapsed();
        sampler.stop();
        if (completionStartMs < start || completionEndMs < completionStartMs) state.SkipWithError("the completion was not seen");
        growthMiB = std::max(growthMiB, double(peak - before) / (1024.0 * 1024.0));
        completionMs = double(completionEndMs - completionStartMs);
        withoutCompletionMs = double(end - start) - completionMs;
    }
    state.counters["rss_growth_mib"] = growthMiB;
    state.counters["complete_ms"] = completionMs;
    state.counters["without_completion_ms"] = withoutCompletionMs;
    state.SetBytesProcessed(state.iterations() * fileSize);
}

BENCHMARK(BM_CurlSigV4Put)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_MultipartUpload)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (!NodeS3Peer::available()) {
        std::fprintf(stderr, "bench_s3_upload: %s\n", qPrintable(NodeS3Peer::unavailableReason()));
        return 1;
    }
    const std::string suffix = "/iterations:1/repeats:3/real_time";
    const std::string curl = "BM_CurlSigV4Put" + suffix;
    const std::string multipart = "BM_MultipartUpload" + suffix;
    const int code = iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{curl, multipart, "multipart upload / curl --aws-sigv4 -T", 1.5},
         {curl, multipart, "multipart upload without the peer's completion / curl", 0.0, false, "without_completion_ms"},
         {curl, multipart, "the peer's completion alone / curl (a client of no cost stays above 1 + this)", 0.0, false,
          "complete_ms"}},
        {{multipart, "rss_growth_mib", "resident growth in MiB (under two 8 MiB parts)", 2.0 * partSize / (1024 * 1024)}});
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) std::printf("load average: %.2f, %.2f, %.2f\n", load[0], load[1], load[2]);
    // The peer, the cloud and the files go while the application still runs.
    theWorld.reset();
    return code;
}
