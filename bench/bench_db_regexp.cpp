// A REGEXP condition over 100,000 sync records against a LIKE condition over the same rows,
// both through the database layer on one keyed file. REGEXP compiles its pattern once per
// statement, so it must stay within kTargetRatio of LIKE; each side counts its fastest of five
// runs (the machine is shared). The program runs again pinned to one CPU (pinned_rerun.h).

#include "support/pinned_rerun.h"
#include "support/ratio_main.h"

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
constexpr double kTargetRatio = 3.0;
// Both conditions pick the same rows: the notes of folder 7.
const QString kRegexp = QStringLiteral("^Note\\\\folder7\\\\.*\\.note$");
const QString kLike = QStringLiteral("Note\\folder7\\%.note");
constexpr std::size_t kMatching = kRows / 100;

class SyncRecords {
public:
    SyncRecords()
        : path_(folder_.filePath(QStringLiteral("regexp.db"))),
          database_({[path = path_] {
                         auto connection = NativeConnection::open(path);
                         setupEncryptedDatabaseConnection(*connection, QByteArrayLiteral("Bench4Passphrase"));
                         return connection;
                     },
                     [](const SqlExecutor& opening) -> QCoro::Task<> {
                         QCoro::Task<ExecResult> creating = opening.execute(FileSyncInfoTable::createSql);
                         co_await std::move(creating);
                     },
                     QStringLiteral("bench")}) {
        std::vector<FileSyncInfoCompanion> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            FileSyncInfoCompanion row;
            row.path = std::optional<QString>(QStringLiteral("Note\\folder%1\\page%2.note").arg(i % 100).arg(i));
            rows.push_back(std::move(row));
        }
        QCoro::waitFor(insertRows<FileSyncInfoTable>(database_.executor(), std::move(rows)));
    }
    ~SyncRecords() { QCoro::waitFor(database_.close()); }
    SyncRecords(const SyncRecords&) = delete;
    SyncRecords& operator=(const SyncRecords&) = delete;
    const SqlExecutor& executor() const { return database_.executor(); }

private:
    QTemporaryDir folder_;
    QString path_;
    Database database_;
};

// Made in main, while the application object lives.
SyncRecords* shared = nullptr;
SyncRecords& records() { return *shared; }

void selectWhere(benchmark::State& state, const QString& condition, const QString& pattern) {
    const QString sql = QStringLiteral("SELECT id FROM file_sync_info WHERE ") + condition;
    for (auto _ : state) {
        const SqlResult rows = QCoro::waitFor(records().executor().select(sql, {pattern}));
        if (rows.rows.size() != kMatching) state.SkipWithError("the condition picked other rows");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PathLike(benchmark::State& state) { selectWhere(state, QStringLiteral("path LIKE ?1"), kLike); }
BENCHMARK(BM_PathLike)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_PathRegexp(benchmark::State& state) { selectWhere(state, QStringLiteral("path REGEXP ?1"), kRegexp); }
BENCHMARK(BM_PathRegexp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SyncRecords made;
    shared = &made;
    return iw::bench::alsoPinned(argc, argv, [&] {
        return iw::bench::runWithRatio(argc, argv, {"BM_PathLike/repeats:5/real_time", "BM_PathRegexp/repeats:5/real_time",
                                                     "path REGEXP / path LIKE", kTargetRatio});
    });
}
