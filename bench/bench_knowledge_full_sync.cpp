// The knowledge sync's full run over 10,000 entries in 20 bases in the fake cloud, one in a
// hundred with a 4 KiB handwriting file: first into an empty app database, then a second run
// with nothing changed. Baseline of each: the requests that run sent (the fake cloud records
// method, path, headers and body) replayed one after another by a plain cpp-httplib client
// against the same cloud, the cloud's own time to serve them. Targets: the first run at most 3x
// its replay, the second at most 2x. Beside each run: the on-core time of the database's worker
// and of the log writer.

#include "knowledge_base/generated/json/request_records.h"
#include "knowledge_base/sync/core/local_repository.h"
#include "knowledge_base/sync/core/net_repository.h"
#include "knowledge_base/sync/core/sync_dao.h"
#include "knowledge_base/sync/entity/knowledge_full_sync_task.h"

#include "start_up_interceptors.h"

#include "core/app_paths.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/settings_service.h"
#include "test_support/run_task.h"

#include "support/ratio_main.h"
#include "support/request_replay.h"
#include "support/worker_threads.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace iw;
using namespace iw::knowledge_base;
using namespace iw::test::fake_cloud;
using iw::test::RecordedRequest;
using iw::test::runTask;

constexpr int kBases = 20;
constexpr int kEntries = 10'000;
constexpr int kHandwritingEvery = 100;
constexpr int kHandwritingBytes = 4096;
const QString kPassphrase = QStringLiteral("Hs5v8Kq2Nw7Rt3Lm");
// One run each: a first run of 10,000 entries takes minutes.
constexpr int kRepeats = 1;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "bench_knowledge_full_sync: %s\n", what);
    std::abort();
}

QString markFolder() { return applicationSupportDir() + QStringLiteral("/default/.mark_file"); }

// The signed-in user's stores and the fake cloud, seeded once: the runs only read the cloud.
struct World {
    World(const QString& folder) {
        knowledge_base::test::installStartUpInterceptors();
        devices = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder));
        runTask(devices->init());
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder));
        runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder));
        runTask(settings->init());
        runTask(auth->setLastLoginUrl(cloud.baseUrl()).wait());
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        const std::string token = cloud.withModel([](CloudModel& model) {
            model.upload.privateCloud = true;
            model.upload.fileServer.clear();
            return model.issueToken(model.addUser({.email = "a@b.c", .userName = "Ada"}).userId);
        });
        auth->setToken(QString::fromStdString(token));
        seed();
    }
    ~World() {
        runTask(settings->settingsBox().lastSave().wait());
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
    }

    // Bases and entries as another device sent them; entry i in base i % 20.
    void seed() {
        std::mt19937 random(5);
        for (int b = 0; b < kBases; ++b)
            runTask(net->addSummaryGroup(QStringLiteral("g%1").arg(b), QStringLiteral("base %1").arg(b), QStringLiteral("attr-%1").arg(b),
                                         1000, std::nullopt, 1000));
        const QString words = QStringLiteral("A passage the reader marked in the book, with a thought about it. ");
        for (int i = 0; i < kEntries; ++i) {
            AddSummaryRequestBody body;
            body.content = words.repeated(2 + int(random() % 8)) + QString::number(i);
            body.metadata = QStringLiteral(R"({"unique_identifier":"entry-%1","author":"Author %2"})").arg(i).arg(i % 50);
            body.md5Hash = QStringLiteral("digest-%1").arg(i);
            body.parentUniqueIdentifier = QStringLiteral("attr-%1").arg(i % kBases);
            body.sourceType = 4;
            body.creationTime = body.lastModifiedTime = 1'700'000'000'000 + i;
            if (i % kHandwritingEvery == 0) {
                std::string drawing(kHandwritingBytes, '\0');
                for (char& byte : drawing) byte = char(random());
                const QString inner = QStringLiteral("hw-%1").arg(i);
                cloud.withModel([&](CloudModel& model) { model.objects[inner.toStdString()] = drawing; });
                body.commentHandwriteName = QStringLiteral("hand-%1.mark").arg(i);
                body.handwriteInnerName = inner;
                body.handwriteMD5 = QString::fromLatin1(
                    QCryptographicHash::hash(QByteArray::fromStdString(drawing), QCryptographicHash::Md5).toHex());
            }
            runTask(net->addSummary(body));
        }
    }

    FakeCloud cloud;
    std::shared_ptr<LinkDeviceStorage> devices;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<NetRepository> net = std::make_shared<NetRepository>([] { return QStringLiteral("1"); });
};

World* gWorld = nullptr;

// An empty app database of its own and an empty mark folder, registered as start-up does;
// closed and removed again.
class Store {
public:
    Store() {
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        QDir(markFolder()).removeRecursively();
        database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{kPassphrase, {}});
        runTask(database->ready());
        DependencyRegistry::instance().put(database);
    }
    ~Store() {
        runTask(database->close());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        database.reset();
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        QDir(markFolder()).removeRecursively();
    }
    std::shared_ptr<db::AppDatabase> database;
};

void fullSync() {
    auto task = std::make_shared<KnowledgeFullSyncTask>(std::make_shared<LocalRepository>(), gWorld->net);
    if (!runTask(task->run())) broken("a full sync failed");
}

// The requests of the last timed run of each kind (the replays' scripts).
std::vector<RecordedRequest> recordedFirst, recordedSecond;
// The store the last first run filled, which the second run starts from.
std::unique_ptr<Store> synced;

void timedSync(benchmark::State& state, bool second, std::vector<RecordedRequest>& recorded) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Store> store = second && synced ? std::move(synced) : std::make_unique<Store>();
        if (second && runTask(SyncDao().getAllKnowledge()).empty()) fullSync();
        const iw::bench::WorkerThreads workers(*store->database);
        const std::size_t from = gWorld->cloud.requests().size();
        state.ResumeTiming();
        fullSync();
        state.PauseTiming();
        workers.report(state);
        recorded = iw::bench::requestsSince(gWorld->cloud, from);
        state.counters["requests"] = double(recorded.size());
        if (runTask(SyncDao().getAllKnowledge()).size() != std::size_t(kEntries)) broken("the sync missed entries");
        state.counters["handwriting_files"] = double(QDir(markFolder()).entryList(QDir::Files).size());
        if (!second) synced = std::move(store);
        state.ResumeTiming();
    }
}

void BM_FirstFullSync(benchmark::State& state) { timedSync(state, false, recordedFirst); }
BENCHMARK(BM_FirstFullSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepeats);

void BM_ReplayFirst(benchmark::State& state) {
    for (auto _ : state) iw::bench::replayRequests(gWorld->cloud.origin(), recordedFirst);
}
BENCHMARK(BM_ReplayFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepeats);

void BM_SecondFullSync(benchmark::State& state) { timedSync(state, true, recordedSecond); }
BENCHMARK(BM_SecondFullSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepeats);

void BM_ReplaySecond(benchmark::State& state) {
    for (auto _ : state) iw::bench::replayRequests(gWorld->cloud.origin(), recordedSecond);
}
BENCHMARK(BM_ReplaySecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepeats);

}  // namespace

int main(int argc, char** argv) {
    // Every folder of the run lies below the working folder and goes with it.
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_knowledge_full_sync_data-XXXXXX"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) setenv(variable, qPrintable(data.path()), 1);
    QCoreApplication application(argc, argv);
    int result = 0;
    {
        World world(data.path());
        gWorld = &world;
        const std::string suffix = "/iterations:1/repeats:" + std::to_string(kRepeats) + "/real_time";
        result = iw::bench::runWithRatios(argc, argv,
                                          {{"BM_ReplayFirst" + suffix, "BM_FirstFullSync" + suffix, "first full sync / its replay", 3.0},
                                           {"BM_ReplaySecond" + suffix, "BM_SecondFullSync" + suffix, "second full sync / its replay", 2.0}});
        synced.reset();
        gWorld = nullptr;
    }
    return result;
}
