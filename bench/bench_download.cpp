// A 512 MiB download with its MD5 check: ApiClient::downFile from a loopback store route into
// the download cache, then CloudMgr::getMD5 of the file (what downLoadById does after asking
// for the address), against `curl -o` of the same address followed by `md5sum` of its file.
// downFile receives, writes and hashes on several threads, curl and md5sum on one each after the
// other: so both client sides run pinned to one core, and the store to another.

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/cloud_mgr.h"
#include "test_support/run_task.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pthread.h>
#include <sched.h>

#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kSize = 512LL * 1024 * 1024;
constexpr std::size_t kBlock = 1024 * 1024;
constexpr double kTargetRatio = 1.3;

// The object: one block of seeded random bytes, repeated.
const std::string& block() {
    static const std::string bytes = [] {
        std::mt19937_64 random(20240305);
        std::string built(kBlock, '\0');
        for (std::size_t i = 0; i < kBlock; i += 8) {
            const std::uint64_t word = random();
            std::memcpy(built.data() + i, &word, 8);
        }
        return built;
    }();
    return bytes;
}

QString expectedMd5() {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (qint64 done = 0; done < kSize; done += kBlock) hash.addData(QByteArrayView(block().data(), kBlock));
    return QString::fromLatin1(hash.result().toHex());
}

// The CPUs this run may use, in order.
std::vector<int> allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// Threads and processes started by the calling thread afterwards stay on the CPU too.
void pinCallingThread(int cpu) {
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// GET /store/object on 127.0.0.1: the object announced by length and written block by block.
class StoreRoute {
public:
    explicit StoreRoute(int cpu) {
        server_.Get("/store/object", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(static_cast<std::size_t>(kSize), "application/octet-stream",
                                          [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              const std::size_t at = offset % kBlock;
                                              return sink.write(block().data() + at, std::min(length, kBlock - at));
                                          });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this, cpu] {
            pinCallingThread(cpu);  // before the server starts its workers, which inherit it
            server_.listen_after_bind();
        });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~StoreRoute() {
        server_.stop();
        thread_.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/store/object").arg(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

struct World {
    StoreRoute* store = nullptr;
    QString md5;
    QString folder;  // for curl's file
};
World world;

void BM_CurlAndMd5sum(benchmark::State& state) {
    const QString file = world.folder + QStringLiteral("/curl.bin");
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-sf"), QStringLiteral("-o"), file, world.store->url()}) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
        QProcess md5sum;
        md5sum.start(QStringLiteral("md5sum"), {file});
        md5sum.waitForFinished(-1);
        if (QString::fromLatin1(md5sum.readAllStandardOutput().left(32)) != world.md5) state.SkipWithError("md5sum gave another hash");
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_DownFileAndMd5(benchmark::State& state) {
    iw::file_sync::CloudMgr manager([] { return QStringLiteral("bench"); });
    const QString temp = iw::file_sync::downloadCacheFolder() + QStringLiteral("/object.bin");
    qint64 reported = 0;
    for (auto _ : state) {
        iw::test::runTask(manager.apiClient().downFile(temp, world.store->url(), kSize, QStringLiteral(R"(Document\object.bin)"),
                                                       [&reported](qint64 done, qint64) { reported = done; }));
        const QString md5 = iw::test::runTask(manager.getMD5(temp, false));
        if (md5 != world.md5 || reported != kSize) state.SkipWithError("the download is not the object");
        state.PauseTiming();
        QFile::remove(temp);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(BM_CurlAndMd5sum)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_DownFileAndMd5)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int> cpus = allowedCpus();
    const int clientCpu = cpus.size() >= 2 ? cpus[0] : -1;
    const int storeCpu = cpus.size() >= 2 ? cpus[1] : -1;
    pinCallingThread(clientCpu);
    std::printf("client sides on CPU %d, store on CPU %d\n", clientCpu, storeCpu);

    // Every folder of the run lies below the working folder and goes with it.
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_download_data-XXXXXX"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        setenv(variable, qPrintable(data.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower()), 1);
    QCoreApplication application(argc, argv);
    auto auth = iw::DependencyRegistry::instance().put(std::make_shared<iw::AuthService>(data.path()));
    iw::test::runTask(auth->init());
    QDir().mkpath(iw::file_sync::downloadCacheFolder());

    StoreRoute store(storeCpu);
    world = World{&store, expectedMd5(), data.path()};
    const std::string suffix = "/iterations:1/repeats:3/real_time";
    return iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{"BM_CurlAndMd5sum" + suffix, "BM_DownFileAndMd5" + suffix, "downFile + getMD5 / curl -o + md5sum of 512 MiB", kTargetRatio}});
}
