// 100,000 sync records inserted in one transaction: through the database layer (integrity
// check, column maps, the batch of one prepared statement on the worker thread) against a raw loop over one prepared
// statement on an identically keyed file. The layer must stay within kTargetRatio of the loop;
// each side counts its fastest of five runs (the machine is shared). The program runs again
// pinned to one CPU (pinned_rerun.h).

#include "support/pinned_rerun.h"
#include "support/ratio_main.h"
#include "support/raw_insert.h"

#include <benchmark/benchmark.h>

#include "lib_base/database/database.h"
#include "lib_base/database/encrypted_sqlite.h"
#include "lib_base/database/native_connection.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/database/tables/file_sync_info.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

using namespace iw::db;

constexpr int kRows = 100'000;
constexpr double kTargetRatio = 1.3;
const QByteArray kPassphrase = QByteArrayLiteral("Bench4Passphrase");

std::vector<FileSyncInfoCompanion> records() {
    std::vector<FileSyncInfoCompanion> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        FileSyncInfoCompanion row;
        const QString path = QStringLiteral("Note\\folder%1\\page%2.note").arg(i % 100).arg(i);
        row.serverId = std::optional<QString>(QStringLiteral("srv-%1").arg(i));
        row.path = std::optional<QString>(path);
        row.lastPath = std::optional<QString>(path);
        row.lastSize = std::optional<std::int64_t>(1000 + i);
        row.lastMd5 = std::optional<QString>(QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')));
        // In UTC, as the sync stamps its records: a local time would time the C library's zone
        // look-up (a stat of the zone file per row) rather than the layer.
        row.eventTime = QDateTime::fromSecsSinceEpoch(1709629621 + i, Qt::UTC);
        row.eventType = std::optional<FileEventType>(FileEventType::create);
        row.isFile = true;
        row.isSync = false;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::unique_ptr<NativeConnection> openKeyed(const QString& path) {
    auto connection = NativeConnection::open(path);
    setupEncryptedDatabaseConnection(*connection, kPassphrase);
    return connection;
}

void BM_RawPreparedLoop(benchmark::State& state) {
    const std::vector<FileSyncInfoCompanion> rows = records();
    QTemporaryDir folder;
    auto connection = openKeyed(folder.filePath(QStringLiteral("raw.db")));
    connection->execute(FileSyncInfoTable::createSql);
    const QByteArray sql = iw::bench::rawInsertSql(QStringLiteral("file_sync_info"), rows.front().toColumns());
    // The values as the loop binds them, made before the clock runs.
    std::vector<ColumnValues> values;
    values.reserve(rows.size());
    for (const FileSyncInfoCompanion& row : rows) values.push_back(row.toColumns());
    for (auto _ : state) {
        const std::string failure = iw::bench::insertRawInOneTransaction(connection->handle(), sql, values);
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        state.PauseTiming();
        connection->execute(QStringLiteral("DELETE FROM file_sync_info"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawPreparedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_LayerTransaction(benchmark::State& state) {
    const std::vector<FileSyncInfoCompanion> rows = records();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("layer.db"));
    Database database({[path] { return openKeyed(path); },
                       [](const SqlExecutor& opening) -> QCoro::Task<> {
                           QCoro::Task<ExecResult> creating = opening.execute(FileSyncInfoTable::createSql);
                           co_await std::move(creating);
                       },
                       QStringLiteral("bench")});
    const SqlExecutor::TransactionBody insertAll = [&rows, &state](const SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<std::int64_t> inserting = insertRows<FileSyncInfoTable>(inner, rows);
        const std::int64_t inserted = co_await std::move(inserting);
        if (inserted != kRows) state.SkipWithError("rows missing");
    };
    for (auto _ : state) {
        QCoro::waitFor(database.executor().transaction(insertAll));
        state.PauseTiming();
        QCoro::waitFor(database.executor().execute(QStringLiteral("DELETE FROM file_sync_info")));
        state.ResumeTiming();
    }
    QCoro::waitFor(database.close());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LayerTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Once as started, once pinned to one CPU, where the database worker shares the caller's core.
    return iw::bench::alsoPinned(argc, argv, [&] {
        return iw::bench::runWithRatio(argc, argv, {"BM_RawPreparedLoop/repeats:5/real_time", "BM_LayerTransaction/repeats:5/real_time",
                                                     "insertRows / raw prepared-statement loop", kTargetRatio});
    });
}
