// A 512 MiB multipart upload in 8 MiB parts to the S3-compatible test peer on loopback, each
// request signed through the fake cloud's file/s3/auth as in the application, against rclone's
// multipart upload of the same file to the same peer (8 MiB parts, one at a time, rclone signing
// itself, and checking the object's MD5 afterwards as it does by default). The measured side
// reports its resident-memory growth over the upload: parts stream from disk, so it must stay
// below two parts.

#include "fake_cloud/fake_cloud.h"
#include "assistant/model/net/interceptor.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/settings_service.h"
#include "new_sync/net/api_client.h"
#include "test_support/node_s3_peer.h"
#include "test_support/run_task.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// The peer, the fake cloud that signs for it, and the signed-in client state, made once.
struct World {
    QTemporaryDir folder;
    NodeS3Peer peer;
    FakeCloud cloud;
    QString file;
    QString rcloneConfig;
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
        rcloneConfig = folder.path() + QStringLiteral("/rclone.conf");
        if (!QFile(rcloneConfig).open(QIODevice::WriteOnly)) qFatal("cannot write rclone's configuration");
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

// rclone's multipart upload of the same file to the same peer, in parts of the same size sent
// one at a time. Its remote comes from the environment and an empty configuration file in the
// world's folder; the AWS variables go (the store library rclone uses reads them, a CA bundle
// for instance), so no configuration of the user takes part.
void BM_RcloneMultipart(benchmark::State& state) {
    World& w = world();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(QLatin1String("AWS_"))) environment.remove(name);
    environment.insert(QStringLiteral("RCLONE_CONFIG"), w.rcloneConfig);
    environment.insert(QStringLiteral("RCLONE_CACHE_DIR"), w.folder.path() + QStringLiteral("/rclone-cache"));
    environment.insert(QStringLiteral("RCLONE_S3_PROVIDER"), QStringLiteral("Other"));
    environment.insert(QStringLiteral("RCLONE_S3_ENDPOINT"), QStringLiteral("http://127.0.0.1:%1").arg(w.peer.port()));
    environment.insert(QStringLiteral("RCLONE_S3_REGION"), QStringLiteral("us-east-1"));
    environment.insert(QStringLiteral("RCLONE_S3_ACCESS_KEY_ID"), QLatin1String(S3TestAccount::accessKeyId));
    environment.insert(QStringLiteral("RCLONE_S3_SECRET_ACCESS_KEY"), QLatin1String(S3TestAccount::secret));
    const QString target = QStringLiteral(":s3:%1/rclone-object").arg(QLatin1String(S3TestAccount::bucket));
    for (auto _ : state) {
        QProcess rclone;
        rclone.setProcessEnvironment(environment);
        // --no-check-dest: every run uploads, though the object of the last one is the same.
        rclone.start(QStringLiteral("rclone"),
                     {QStringLiteral("copyto"), w.file, target, QStringLiteral("--s3-chunk-size"), QStringLiteral("8M"),
                      QStringLiteral("--s3-upload-concurrency"), QStringLiteral("1"), QStringLiteral("--s3-upload-cutoff"),
                      QStringLiteral("0"), QStringLiteral("--no-check-dest"), QStringLiteral("--s3-no-check-bucket"),
                      QStringLiteral("-q")});
        if (!rclone.waitForFinished(600000) || rclone.exitStatus() != QProcess::NormalExit || rclone.exitCode() != 0)
            state.SkipWithError("rclone's upload failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void BM_MultipartUpload(benchmark::State& state) {
    World& w = world();
    const QString url = QStringLiteral("http://127.0.0.1:%1/%2/client-object").arg(w.peer.port()).arg(QLatin1String(S3TestAccount::bucket));
    double growthMiB = 0;
    int run = 0;
    for (auto _ : state) {
        // A fresh resume key each time: every run is a whole upload.
        const QString key = QStringLiteral("bench-%1").arg(run++);
        const qint64 before = residentBytes();
        qint64 peak = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentBytes()); });
        sampler.start(20);
        // Progress is reported as in the application, per chunk sent.
        const http::ProgressCallback progress = [](qint64, qint64) {};
        runTask(w.client->_s3SeparateUploadResume(w.file, QStringLiteral("client-object"), url, url + QStringLiteral("?uploads"),
                                                  QStringLiteral("1"), key, progress));
        sampler.stop();
        growthMiB = std::max(growthMiB, double(peak - before) / (1024.0 * 1024.0));
    }
    state.counters["rss_growth_mib"] = growthMiB;
    state.SetBytesProcessed(state.iterations() * fileSize);
}

BENCHMARK(BM_RcloneMultipart)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_MultipartUpload)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (!NodeS3Peer::available()) {
        std::fprintf(stderr, "bench_s3_upload: %s\n", qPrintable(NodeS3Peer::unavailableReason()));
        return 1;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("rclone")).isEmpty()) {
        std::fprintf(stderr, "bench_s3_upload: rclone is not installed (scripts/install-deps.sh)\n");
        return 1;
    }
    const std::string suffix = "/iterations:1/repeats:3/real_time";
    const std::string rclone = "BM_RcloneMultipart" + suffix;
    const std::string multipart = "BM_MultipartUpload" + suffix;
    const int code = iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{rclone, multipart, "multipart upload / rclone's multipart upload", 1.3}},
        {{multipart, "rss_growth_mib", "resident growth in MiB (under two 8 MiB parts)", 2.0 * partSize / (1024 * 1024)}});
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) std::printf("load average: %.2f, %.2f, %.2f\n", load[0], load[1], load[2]);
    // The peer, the cloud and the files go while the application still runs.
    theWorld.reset();
    return code;
}
