// The start-up scan of a sync folder of 10,000 files in 500 folders. Measured: the scan on a
// fresh database with a backup of 10,000 rows, which lists and decodes the backup once and
// hashes every file it matches. Baseline: the same tree on an empty database that is not fresh,
// where every entry is inserted as new. Same database layer, same disk; target at most 2x.

#include "new_sync/db/file_db_store.h"
#include "new_sync/utils/local_entity.h"

#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "sync_tree/sync_tree.h"

#include "test_support/run_task.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

using namespace iw;
using iw::test::runTask;

constexpr int kFiles = 10000;
constexpr int kFolders = 500;
constexpr double kTargetRatio = 2.0;

// Runs a coroutine task to its end from ordinary code and returns its value, driving a nested
// event loop meanwhile. The lambda has to be a named local: its coroutine reaches result and loop
// through the closure, so the closure must outlive every suspension.
template <class T>
T run(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> result;
    auto settle = [&](QCoro::Task<T> t) -> QCoro::Task<> {
        result = co_await std::move(t);
        loop.quit();
    };
    QCoro::Task<> running = settle(std::move(task));
    // A task that never suspends has already filled result here, and its quit() came before the
    // loop ran and so had no effect; entering exec() then would wait forever.
    if (!result) loop.exec();
    return *result;
}

// The sync folder, the stores and the backup, made once for the whole run.
struct World {
    // Declared first and so destroyed last: the folder is deleted only after the tree that lies in
    // it is gone.
    QTemporaryDir home{QDir::currentPath() + QStringLiteral("/bench_sync_initdata-XXXXXX")};
    QString root;
    std::unique_ptr<test::SyncTree> tree;

    World() {
        root = home.path() + QStringLiteral("/Sync");
        tree = std::make_unique<test::SyncTree>(root);
        const QStringList roots = test::SyncTree::rootNames();
        QStringList folders;
        for (int i = 0; i < kFolders; ++i) folders << tree->folder(QStringLiteral("%1/folder_%2").arg(roots[i % roots.size()]).arg(i));
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (int i = 0; i < kFiles; ++i) {
            // File i goes into folder i % 500, 20 files to a folder, and the root has to be worked
            // out from that folder number, not from i. With six roots, file 1234 belongs to folder
            // 234 and root 234 % 6 = 0, whereas 1234 % 6 = 4 would name a root without that
            // folder.
            const QString relative = QStringLiteral("%1/folder_%2/file_%3.pdf").arg(roots[i % kFolders % roots.size()]).arg(i % kFolders).arg(i);
            // Sizes run from 512 to 1023 bytes; file 1234 gets 512 + 210 = 722. The seed is the
            // file number.
            const QByteArray bytes = test::SyncTree::seededBytes(512 + i % 512, static_cast<std::uint32_t>(i));
            tree->fileWithBytes(relative, bytes);
            // The row describes the file just written: size and MD5 come from the same bytes, and
            // the path is relative to the sync folder with backslashes as separators.
            rows.push_back({{"path", QString(relative).replace(u'/', u'\\').toStdString()},
                            {"server_id", QStringLiteral("id-%1").arg(i).toStdString()},
                            {"last_size", bytes.size()},
                            {"last_md5", QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString()},
                            {"event_type", "noChange"}});
        }
        const QString backups = applicationSupportDir() + QStringLiteral("/default/database_backups");
        QDir().mkpath(backups);
        QFile backup(backups + QStringLiteral("/file_sync_info_before.json"));
        const nlohmann::ordered_json json{{"table_name", "file_sync_info"}, {"record_count", kFiles}, {"data", rows}};
        // The rest of the buffered text reaches the disk when backup is destroyed at the end of
        // this constructor, which is before a scan can start.
        if (!backup.open(QIODevice::WriteOnly) || backup.write(QByteArray::fromStdString(json.dump(2))) < 0) qFatal("cannot write the backup");

        auto auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(home.path()));
        runTask(auth->init());
        auto settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(home.path()));
        runTask(settings->init());
        settings->setRootPath(root);
    }
};

// Built on the first call. Both benchmarks call it ahead of their timed loop, so making 10,000
// files is not measured.
World& world() {
    static World instance;
    return instance;
}

// Scans every root on a new database; fresh tells whether the run counts as a fresh one.
void scanAll(bool fresh) {
    // Each scan starts without a database file, so rows of the scan before cannot turn inserts
    // into updates.
    QFile::remove(db::encryptedDatabasePath(QStringLiteral("default")));
    db::setIsNewDatabase(false);
    auto database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{QStringLiteral("bench-passphrase"), {}});
    runTask(database->ready());
    // The fresh run keeps the flag as the opening left it. The baseline clears it again, and only
    // after ready(), so that a value set during the opening does not last.
    if (!fresh) db::setIsNewDatabase(false);
    DependencyRegistry::instance().put(database);
    for (const QString& rootName : test::SyncTree::rootNames()) {
        std::vector<file_sync::LocalEntity> entries;
        // Listing the root and reading each entry from disk fall inside the timed part, equally on
        // both sides.
        for (const QString& path : world().tree->listRoot(rootName)) entries.push_back(file_sync::entityOnDisk(path));
        run(file_sync::FileDBStore::current().initData(std::move(entries), rootName));
    }
    const std::size_t records = run(file_sync::FileDBStore::current().getAll()).size();
    // Both runs must end with 10,000 + 500 + 6 = 10,506 records; another count stops the program
    // instead of yielding a time for incomplete work.
    if (records != static_cast<std::size_t>(kFiles + kFolders + 6)) qFatal("the scan made %zu records", records);
    // Closed before it leaves the registry, since the next scan deletes the file and registers its
    // own database.
    runTask(database->close());
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
}

void BM_InitDataNotFreshBaseline(benchmark::State& state) {
    world();
    for (auto _ : state) scanAll(false);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
// Wall time, because work done elsewhere while this thread waits in an event loop would be missing
// from its CPU time.
BENCHMARK(BM_InitDataNotFreshBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_InitDataFreshWithBackup(benchmark::State& state) {
    world();
    for (auto _ : state) scanAll(true);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_InitDataFreshWithBackup)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Every folder of the run lies below the working folder and goes with it.
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_sync_initdata_data-XXXXXX"));
    // Set before the application object exists and before the first world() call, which writes the
    // backup below the application's data folder.
    setenv("XDG_DATA_HOME", qPrintable(data.path()), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(data.path() + QStringLiteral("/config")), 1);
    QCoreApplication application(argc, argv);
    // Has to repeat what Iterations(1) and UseRealTime() append to the benchmark names, or the
    // ratio finds no results under them.
    const std::string suffix = "/iterations:1/real_time";
    return iw::bench::runWithRatio(argc, argv,
                                   {"BM_InitDataNotFreshBaseline" + suffix, "BM_InitDataFreshWithBackup" + suffix,
                                    "initData fresh with backup / not fresh", kTargetRatio});
}
