// 5,000 tasks added through the local repository (records to rows with one now, the integrity
// check, the replace by task id and the batch insert in one transaction on the worker) against
// a raw loop over one prepared insert in one transaction on an identically keyed file in the
// same journal mode. The repository must stay within kTargetRatio of the loop; each side counts
// its fastest of five runs.

#include "support/ratio_main.h"
#include "support/raw_insert.h"

#include <benchmark/benchmark.h>

#include "calendar/data/calendar_database.h"
#include "calendar/data/db_datasource.h"
#include "calendar/domain/db_repository.h"
#include "lib_base/app_config.h"
#include "lib_base/database/encrypted_sqlite.h"
#include "lib_base/database/native_connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <cstdlib>

namespace {

using namespace iw::calendar;

constexpr int kTasks = 5'000;
constexpr double kTargetRatio = 1.3;

// Builds the same list on every call, so both sides insert equal tasks.
TaskList tasks() {
    TaskList made;
    made.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        auto task = std::make_shared<TaskEntity>(std::nullopt, 1709629621000 + i,
                                                 QStringLiteral("Task number %1 with a title of ordinary length").arg(i));
        // The number in hexadecimal, padded with zeros to 32 characters: task 255 ends in "ff"
        // after thirty zeros. The ids are distinct, so no task of the list replaces another.
        task->taskId = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
        // Together with sort this spreads the tasks over 50 groups of 100, with sort running from
        // 0 to 99 in each. Task 1234 lands in group-34 with sort 24.
        task->taskListId = QStringLiteral("group-%1").arg(i % 50);
        task->status = QStringLiteral("needsAction");
        task->sort = i / 50;
        task->hasSync = true;
        made.push_back(task);
    }
    return made;
}

void BM_RawPreparedLoop(benchmark::State& state) {
    QTemporaryDir folder;
    auto connection = iw::db::NativeConnection::open(folder.filePath(QStringLiteral("raw.sqlite")));
    // The key must be set before any other statement touches the file.
    iw::db::setupEncryptedDatabaseConnection(*connection, iw::AppConfig::text("database.passphrase").toUtf8());
    connection->query(QStringLiteral("PRAGMA journal_mode = WAL"));
    connection->execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    connection->execute(TaskTable::createSql);
    std::vector<iw::db::ColumnValues> rows;
    // Rows are converted ahead of the timed loop, so the baseline pays for the inserts alone,
    // while the repository converts its records inside its measured call.
    for (const TaskPtr& task : tasks()) rows.push_back(task->toData(1709629621000).toCompanion().toColumns());
    // One statement built from the first row serves them all, so every row has to carry the same
    // columns in the same order.
    const QByteArray sql = iw::bench::rawInsertSql(QStringLiteral("task"), rows.front());
    for (auto _ : state) {
        const std::string failure = iw::bench::insertRawInOneTransaction(connection->handle(), sql, rows);
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        state.PauseTiming();
        // Emptied with the clock stopped, so that each iteration inserts into an empty table and
        // the repeated task ids meet no earlier rows.
        connection->execute(QStringLiteral("DELETE FROM task"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_RawPreparedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_RepositoryAddTasks(benchmark::State& state) {
    const TaskList made = tasks();
    auto database = std::make_shared<CalendarDatabase>(_openConnection(QStringLiteral("1001")));
    DBRepositoryImpl repository(std::make_shared<DBDatasource>(database, QStringLiteral("1001")));
    for (auto _ : state) {
        // Waits until the repository's coroutine has finished, so its work on the worker is part
        // of the time.
        QCoro::waitFor(repository.addTasks(made));
        state.PauseTiming();
        // Clears the table for the next iteration and, through the number of deleted rows, checks
        // that all 5,000 tasks had been stored, both outside the measured time.
        if (QCoro::waitFor(database->deleteAllTasks()) != kTasks) state.SkipWithError("tasks missing");
        state.ResumeTiming();
    }
    QCoro::waitFor(database->close());
    state.SetItemsProcessed(state.iterations() * kTasks);
}
// No fixed iteration count, unlike a registration with Iterations(), so the result names passed in
// main hold only the repeats and real_time parts.
BENCHMARK(BM_RepositoryAddTasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_todo_add_tasks_data-XXXXXX"));
    // Set before the application object and before a database is opened, so the run's data goes to
    // the temporary folder, which is removed last.
    setenv("XDG_DATA_HOME", qPrintable(data.path()), 1);
    QCoreApplication app(argc, argv);
    return iw::bench::runWithRatio(argc, argv, {"BM_RawPreparedLoop/repeats:5/real_time", "BM_RepositoryAddTasks/repeats:5/real_time",
                                                 "DBRepository.addTasks / raw prepared-insert loop", kTargetRatio});
}
