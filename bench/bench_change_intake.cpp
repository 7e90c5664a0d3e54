// 10,000 local creates (100 folders of 100 files) through the change intake on an encrypted app
// database, against the least the intake must do for each: one SELECT by path and one INSERT,
// through the same connection layer, in the same run. Target at most kTargetRatio. The program
// runs again pinned to one CPU (pinned_rerun.h).

#include "new_sync/db/file_sync_info_dao.h"
#include "new_sync/monitor/file_change_manager.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/dependency_registry.h"

#include "test_support/run_task.h"

#include "support/pinned_rerun.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <vector>

namespace {

using namespace iw;
using iw::test::runTask;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
// 100 x 100 = 10,000 events; closeAndCheck demands exactly this number of rows.
constexpr int kEvents = kFolders * kFilesPerFolder;
// A baseline of 2 s would allow the intake up to 6 s.
constexpr double kTargetRatio = 3.0;

// The file number is the running index, so no path repeats: 250 gives folder 250 / 100 = 2 and
// Note\folder_2\file_250.pdf.
QString pathOf(int i) { return QStringLiteral("Note\\folder_%1\\file_%2.pdf").arg(i / kFilesPerFolder).arg(i); }

// Deletes the previous run's file before opening, so both sides start from zero rows, and waits
// for ready() so that the opening is finished before the clock resumes.
std::shared_ptr<db::AppDatabase> openEmpty() {
    QFile::remove(db::encryptedDatabasePath(QStringLiteral("default")));
    auto database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{QStringLiteral("bench-passphrase"), {}});
    runTask(database->ready());
    DependencyRegistry::instance().put(database);
    return database;
}

// Counts the rows while the database is still open, then closes it and takes it out of the
// registry, so the next openEmpty registers a fresh one. A wrong count aborts the program, because
// a time for incomplete work would mean nothing.
void closeAndCheck(const std::shared_ptr<db::AppDatabase>& database) {
    // The executor is taken by value, so the coroutine frame holds its own copy across the
    // suspension.
    auto count = [](db::SqlExecutor executor) -> QCoro::Task<> {
        const db::SqlResult rows = co_await executor.select(QStringLiteral("SELECT COUNT(*) FROM file_sync_info"));
        if (std::get<std::int64_t>(rows.rows.at(0).values.at(0)) != kEvents) qFatal("the records are not all there");
    };
    runTask(count(database->executor()));
    runTask(database->close());
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
}

// Awaits each statement before issuing the next: 20,000 statements in strict sequence for 10,000
// events.
QCoro::Task<> selectAndInsert(db::SqlExecutor executor) {
    for (int i = 0; i < kEvents; ++i) {
        db::SqlParams params{pathOf(i)};
        const db::SqlResult found = co_await executor.select(QStringLiteral("SELECT * FROM file_sync_info WHERE path = ?1"), std::move(params));
        if (!found.rows.empty()) qFatal("unexpected row");
        db::FileSyncInfoCompanion row;
        row.path = std::optional<QString>(pathOf(i));
        row.eventType = std::optional<db::FileEventType>(db::FileEventType::create);
        row.eventTime = QDateTime::currentDateTimeUtc();
        co_await db::insertFileSyncInfo(executor, row);
    }
}

QCoro::Task<> intakeAll() {
    // As the watcher does: every event handed over without waiting, then all awaited.
    std::vector<QCoro::Task<>> handling;
    // QCoro tasks start running when they are created, so filling this vector already sets the
    // events going; the loop below only waits for them to finish.
    handling.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i)
        handling.push_back(file_sync::FileChangeManager::instance().addFileChangeEvent(file_sync::WatchEvent::create(pathOf(i), false)));
    for (QCoro::Task<>& task : handling) co_await std::move(task);
}

void BM_SelectAndInsertBaseline(benchmark::State& state) {
    for (auto _ : state) {
        // Opening, counting and closing stay outside the measured time; only the statements or the
        // intake are timed.
        state.PauseTiming();
        const auto database = openEmpty();
        state.ResumeTiming();
        runTask(selectAndInsert(database->executor()));
        state.PauseTiming();
        closeAndCheck(database);
        // The timer must be running when the iteration ends, because the library stops it itself
        // after the loop.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
// Wall time is used since the main thread's CPU time would miss work done on other threads. These
// settings also become part of the benchmark's reported name.
BENCHMARK(BM_SelectAndInsertBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ChangeIntake(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto database = openEmpty();
        state.ResumeTiming();
        runTask(intakeAll());
        state.PauseTiming();
        closeAndCheck(database);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ChangeIntake)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The databases and the log live in a folder of this run, never in the user's data folder.
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_change_intake-XXXXXX"));
    // Set before anything asks for a data path, as the database path is derived from this
    // variable.
    setenv("XDG_DATA_HOME", QFile::encodeName(data.path()).constData(), 1);
    QCoreApplication application(argc, argv);
    // Must match the Iterations and UseRealTime settings of both registrations, or the ratio would
    // look for names that were never reported.
    const std::string suffix = "/iterations:1/real_time";
    return iw::bench::alsoPinned(argc, argv, [&] {
        return iw::bench::runWithRatio(argc, argv, {"BM_SelectAndInsertBaseline" + suffix, "BM_ChangeIntake" + suffix,
                                                    "change intake / SELECT + INSERT per row", kTargetRatio});
    });
}
