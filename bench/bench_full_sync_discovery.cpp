// The discovery of a full sync without changes: 100,000 synced files in 1,000 folders across the
// six roots, their records in the encrypted app database, the cloud listing served from memory.
// Measured: a FullSyncTask run from its start until both classifications are done (the scan
// into the store, the record reads, the classification of the cloud entries and of the
// records); the run is cancelled there, before its phases of single-file tasks. Baseline: a
// bare recursive readdir walk with stat of the same tree, warm, in the same run. Target at most
// 1.7x, pinned too. The run must write nothing to the database: its change count is checked after
// each run. So each run after the first finds the records as the run before read them and takes
// the store's kept read, as a full sync after one that changed nothing does.
// The program runs again pinned to one CPU (pinned_rerun.h), each side in a world of its own.

#include "new_sync/db/file_sync_info_dao.h"
#include "new_sync/net/i_cloud_manager.h"
#include "new_sync/task/full_sync_task.h"
#include "new_sync/task/i_file_sync_listener.h"

#include "core/app_paths.h"
#include "core/copy_of.h"
#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "sync_tree/sync_tree.h"

#include "test_support/run_task.h"

#include "support/pinned_rerun.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using namespace iw;
using namespace iw::file_sync;
using iw::test::runTask;

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
constexpr int kFiles = kFolders * kFilesPerFolder;
constexpr double kTargetRatio = 1.7;

std::int64_t totalChanges() {
    std::int64_t changes = -1;
    auto read = [&](db::SqlExecutor executor) -> QCoro::Task<> {
        const db::SqlResult rows = co_await executor.select(QStringLiteral("SELECT total_changes()"));
        changes = std::get<std::int64_t>(rows.rows.at(0).values.at(0));
    };
    runTask(read(DependencyRegistry::instance().find<db::AppDatabase>()->executor()));
    return changes;
}

// The cloud drive as a full sync without changes sees it: the listing from memory, the frame
// calls answered at once. Anything else would be work the run should not do here.
class MemoryCloud final : public ICloudManager {
public:
    explicit MemoryCloud(QList<CloudResult> entries) : entries_(std::move(entries)) {}

    QString toCloudPath(const QString& localPath) const override { return localPath; }
    QString platformPath2CloudPath(const QString& localPath) const override { return localPath; }
    QString cloudPath2PlatformPath(const QString& cloudPath) const override { return cloudPath; }
    QString toLocalPath(const QString& cloudPath) const override { return cloudPath; }

    QCoro::Task<std::optional<CloudResult>> getFileByPath(QString) override { refuse("getFileByPath"); }
    QCoro::Task<std::optional<CloudResult>> getFileById(QString) override { refuse("getFileById"); }
    QCoro::Task<QList<CloudResult>> getChildren(QString, bool) override { refuse("getChildren"); }
    QCoro::Task<QList<CloudResult>> getChildrenById(QString, bool) override { refuse("getChildrenById"); }
    QCoro::Task<QList<CloudResult>> getAllFiles() override { co_return copyOf(entries_); }
    QCoro::Task<CloudResult> createFolder(QString) override { refuse("createFolder"); }
    QCoro::Task<CloudResult> renameById(QString, QString) override { refuse("renameById"); }
    QCoro::Task<CloudResult> copyById(QString, QString) override { refuse("copyById"); }
    QCoro::Task<CloudResult> deleteById(QString) override { refuse("deleteById"); }
    QCoro::Task<SynchronizeStartEntity> synchronizeStart() override {
        SynchronizeStartEntity started;
        started.success = true;
        started.fileServer = QStringLiteral("memory");
        co_return started;
    }
    QCoro::Task<SynchronizeStartEntity> synchronizeEnd(QString) override { co_return SynchronizeStartEntity{}; }
    QCoro::Task<http::HttpResponse> synchronizeEndByTempToken(QString, QString) override { refuse("synchronizeEndByTempToken"); }
    QCoro::Task<BindStatus> checkBindStatus() override { co_return BindStatus::bind; }
    QCoro::Task<QString> getMD5(QString, bool) override { refuse("getMD5"); }
    void cancelHttpRequest() override {}
    QCoro::Task<CloudResult> downLoadById(QString, QString, http::ProgressCallback) override { refuse("downLoadById"); }
    QCoro::Task<CloudResult> uploadFile(QString, QString, http::ProgressCallback, std::optional<UploadGuard>) override {
        refuse("uploadFile");
    }

private:
    [[noreturn]] static void refuse(const char* call) { qFatal("a full sync without changes called %s", call); }

    QList<CloudResult> entries_;
};

// Cancels the run once both classifications are done and notes when each scan step began.
class DiscoveryListener final : public IFileSyncListener {
public:
    std::function<void()> onClassified;
    QElapsedTimer clock;
    qint64 stepAt[6] = {};
    int skipped = 0;

    void onScanFiles(int step) override {
        stepAt[step] = clock.nsecsElapsed();
        if (step == 5 && onClassified) onClassified();
    }
    void onAddTasks(int) override {}
    void onTaskCompleted() override {}
    void onSynced(const QString&) override {}
    void onSkipped(ErrorCode, const std::optional<QString>&) override { ++skipped; }
    void onOperation(const FileOperation&, qint64, qint64) override {}
    void onOperationComplete(const FileOperation&) override {}
};

QString folderOf(int folder) {
    const QStringList& roots = test::SyncTree::rootNames();
    return roots[folder % roots.size()] + QStringLiteral("/folder_%1").arg(folder);
}

QString recordPath(const QString& diskForm) { return QString(diskForm).replace(u'/', u'\\'); }

// The sync folder, its records and the cloud listing, made once for the whole run.
struct World {
    QString home;
    QString root;
    std::unique_ptr<test::SyncTree> tree;
    std::shared_ptr<db::AppDatabase> database;
    QList<CloudResult> listing;
    std::int64_t recordCount = 0;

    explicit World(QString folder) : home(std::move(folder)) {
        root = home + QStringLiteral("/Sync");
        QDir().mkpath(home);
        tree = std::make_unique<test::SyncTree>(root);
        auto auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(home));
        runTask(auth->init());
        auto settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(home));
        runTask(settings->init());
        settings->setRootPath(root);
        database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{QStringLiteral("bench-passphrase"), {}});
        runTask(database->ready());
        DependencyRegistry::instance().put(database);

        std::vector<db::FileSyncInfoCompanion> rows;
        const auto add = [&](const QString& path, bool isFile, const QByteArray& bytes) {
            const QString id = QStringLiteral("id-%1").arg(rows.size());
            CloudResult entry;
            entry.serverId = id;
            entry.path = path;
            entry.name = path.section(u'\\', -1);
            entry.isFile = isFile;
            db::FileSyncInfoCompanion row;
            row.path = std::optional<QString>(path);
            row.lastPath = std::optional<QString>(path);
            row.serverId = std::optional<QString>(id);
            row.isFile = isFile;
            row.eventType = std::optional<db::FileEventType>(db::FileEventType::noChange);
            row.eventTime = QDateTime::currentDateTimeUtc();
            if (isFile) {
                const QString md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
                const QFileInfo info(tree->path(QString(path).replace(u'\\', u'/')));
                entry.md5 = md5;
                entry.size = bytes.size();
                row.lastMd5 = std::optional<QString>(md5);
                row.lastSize = std::optional<std::int64_t>(info.size());
                row.lastModified = std::optional<QDateTime>(info.lastModified().toUTC());
            }
            listing.push_back(entry);
            rows.push_back(std::move(row));
        };
        for (const QString& name : test::SyncTree::rootNames()) add(name, false, {});
        const QDateTime modified(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
        for (int f = 0; f < kFolders; ++f) {
            tree->folder(folderOf(f));
            add(recordPath(folderOf(f)), false, {});
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const QString relative = folderOf(f) + QStringLiteral("/file_%1.pdf").arg(f * kFilesPerFolder + i);
                const QByteArray bytes = test::SyncTree::seededBytes(16, static_cast<std::uint32_t>(f * kFilesPerFolder + i));
                tree->fileWithBytes(relative, bytes, modified);
                add(recordPath(relative), true, bytes);
            }
        }
        auto insertAll = [&](db::SqlExecutor executor) -> QCoro::Task<> {
            const db::SqlExecutor::TransactionBody body = [&rows](const db::SqlExecutor& inner) -> QCoro::Task<> {
                for (const db::FileSyncInfoCompanion& row : rows) co_await db::insertFileSyncInfo(inner, row);
            };
            co_await executor.transaction(body);
        };
        runTask(insertAll(database->executor()));
        recordCount = static_cast<std::int64_t>(rows.size());
        db::setIsNewDatabase(false);
    }

    ~World() {
        runTask(database->close());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
    }
};

std::unique_ptr<World> theWorld;

World& world() { return *theWorld; }

// One full sync until both classifications are done; the steps' times go to the counters.
void discoverOnce(benchmark::State& state) {
    const std::int64_t changesBefore = totalChanges();
    auto listener = std::make_shared<DiscoveryListener>();
    auto task = std::make_shared<FullSyncTask>(std::make_shared<MemoryCloud>(world().listing),
                                               std::make_shared<FileDBStore>(FileDBStore::current()), listener,
                                               [](SyncRunnableStatus, std::exception_ptr) {});
    listener->onClassified = [&task] { task->cancel(); };
    listener->clock.start();
    runTask(task->run());
    const qint64 end = listener->stepAt[5];
    state.PauseTiming();
    if (end == 0) qFatal("the run did not reach the end of its classifications");
    if (totalChanges() != changesBefore) qFatal("a full sync without changes wrote %lld rows", static_cast<long long>(totalChanges() - changesBefore));
    if (listener->skipped != 0) qFatal("the run skipped %d entries", listener->skipped);
    state.counters["scan_ms"] = static_cast<double>(listener->stepAt[2] - listener->stepAt[1]) / 1e6;
    state.counters["reads_and_classifications_ms"] = static_cast<double>(listener->stepAt[5] - listener->stepAt[3]) / 1e6;
    state.ResumeTiming();
}

// The least a full sync must do on disk: every entry below the root listed and stat'ed.
std::int64_t walk(const std::string& folder) {
    std::int64_t seen = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) throw std::runtime_error("cannot open " + folder);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + '/' + name;
        struct stat info{};
        if (stat(path.c_str(), &info) != 0) continue;
        ++seen;
        if (S_ISDIR(info.st_mode)) seen += walk(path);
    }
    closedir(dir);
    return seen;
}

void BM_StatWalkBaseline(benchmark::State& state) {
    const std::string root = QFile::encodeName(world().root).toStdString();
    walk(root);  // warm
    for (auto _ : state) {
        const std::int64_t seen = walk(root);
        if (seen != kFiles + kFolders + 6) qFatal("the walk saw %lld entries", static_cast<long long>(seen));
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
// Seven repetitions of each, interleaved at random, the fastest of each compared: other work on
// the shared machine falls on single repetitions, not on one side's whole run.
constexpr int kRepetitions = 7;
BENCHMARK(BM_StatWalkBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepetitions);

void BM_FullSyncDiscovery(benchmark::State& state) {
    walk(QFile::encodeName(world().root).toStdString());  // warm
    for (auto _ : state) discoverOnce(state);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_FullSyncDiscovery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Once as started, once pinned to one CPU, where the scan and the record reads cannot overlap.
    return bench::alsoPinned(argc, argv, [&] {
        // The tree, the databases and the log live in a folder of this run and go with it.
        QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_full_sync_discovery-XXXXXX"));
        setenv("XDG_DATA_HOME", QFile::encodeName(data.path()).constData(), 1);
        setenv("XDG_CONFIG_HOME", QFile::encodeName(data.path() + QStringLiteral("/config")).constData(), 1);
        theWorld = std::make_unique<World>(data.path() + QStringLiteral("/home"));  // made before any timing
        const std::string suffix = "/iterations:1/repeats:" + std::to_string(kRepetitions) + "/real_time";
        const int result = bench::runInterleavedWithRatios(argc, argv,
                                                           {{"BM_StatWalkBaseline" + suffix, "BM_FullSyncDiscovery" + suffix,
                                                             "full sync discovery / stat walk", kTargetRatio}});
        theWorld.reset();
        return result;
    });
}
