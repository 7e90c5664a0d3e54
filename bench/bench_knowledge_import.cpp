// The import of a 50 MB exchange text of 10,000 entries (contents of 2,000 to 15,000 UTF-16
// units, Latin and CJK, with comments, authors, locations and 20 categories), written by our own
// exporter and imported into an empty app database. Baseline: the same file read and split into
// lines alone (QFile::readAll, UTF-8 decoding, a split at CR LF, LF and CR). The import's waits
// (its pacing, the 1 ms pause per entry, the 100 ms settles) run on a clock whose waits end on the
// next turn of the event loop; their nominal time is printed apart. Targets: the UTF-8 import at
// most 15x the baseline, the same entries in GB18030 (through the stream decoder) at most 1.5x the
// UTF-8 import. Printed beside each import: the time of the file's two readings (measured apart,
// as the import reads it for the form and the pre-scan, then for the entries), the calling thread's
// remaining time on a core (parsing, the entry step, composing log lines), and the on-core time
// of the database's worker and of the log writer.

#include "knowledge_base/core/utils/knowledge_import_export_utils.h"
#include "knowledge_base/data/repositories/database_repo.h"

#include "core/clock.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"

#include "test_support/run_task.h"

#include "support/ratio_main.h"
#include "support/text_codec_ready.h"
#include "support/worker_threads.h"

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using namespace iw;
using iw::test::runTask;
using knowledge_base::DatabaseRepo;
using knowledge_base::KnowledgeImportExportUtils;

constexpr int kEntries = 10000;
constexpr int kCategories = 20;
constexpr double kImportTarget = 15.0;
constexpr double kEncodingTarget = 1.5;
const QString kPassphrase = QStringLiteral("Bq7x2Lm9Tr4Zk8Wd");

// Wall time plus every wait asked so far; each timer fires on the next turn of the event loop.
class NextTurnClock final : public Clock {
public:
    TimePoint now() const override {
        return std::chrono::time_point_cast<Microseconds>(std::chrono::system_clock::now()) + Microseconds(waited_.load());
    }
    std::unique_ptr<Timer> createTimer(QObject* parent) override { return std::make_unique<NextTurnTimer>(this, parent); }
    std::chrono::milliseconds nominalWaits() const { return std::chrono::duration_cast<std::chrono::milliseconds>(Microseconds(waited_.load())); }
    void resetWaits() { waited_ = 0; }

private:
    class NextTurnTimer final : public Timer {
    public:
        NextTurnTimer(NextTurnClock* clock, QObject* parent) : Timer(parent), clock_(clock) {
            turn_.setSingleShot(true);
            QObject::connect(&turn_, &QTimer::timeout, this, [this] {
                if (repeating_) turn_.start(0);
                emit timeout();
            });
        }
        void start(std::chrono::milliseconds interval) override { arm(interval, false); }
        void startRepeating(std::chrono::milliseconds interval) override { arm(interval, true); }
        void stop() override { turn_.stop(); }
        bool isActive() const override { return turn_.isActive(); }

    private:
        void arm(std::chrono::milliseconds interval, bool repeating) {
            clock_->waited_ += std::chrono::duration_cast<Microseconds>(interval).count();
            repeating_ = repeating;
            turn_.start(0);
        }
        NextTurnClock* clock_;
        QTimer turn_;
        bool repeating_ = false;
    };
    std::atomic<std::int64_t> waited_{0};
};

NextTurnClock& benchClock() {
    static NextTurnClock clock;
    return clock;
}

// An app database of its own, registered as start-up registers it; closed and removed again.
class Store {
public:
    Store() {
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{kPassphrase, {}});
        runTask(database->ready());
        DependencyRegistry::instance().put(database);
        repo = std::make_unique<DatabaseRepo>();
    }
    ~Store() {
        repo.reset();
        runTask(database->close());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        database.reset();
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
    }
    std::unique_ptr<DatabaseRepo> repo;
    std::shared_ptr<db::AppDatabase> database;
};

// Lengths from 2,000 to 15,000 units, most near the short end (a mean near 3,900), and one piece
// in five CJK: about 5 KB an entry, 50 MB for the file.
QString contentOf(std::mt19937& random) {
    static const QString latin = QStringLiteral("The quick brown fox jumps over the lazy dog while the reader marks a passage. ");
    static const QString cjk = QStringLiteral("春天来了，公园里的花都开了。孩子们在草地上奔跑，老人们坐在长椅上晒太阳。");
    const double share = std::uniform_real_distribution<double>(0, 1)(random);
    const int units = 2000 + int(13000 * std::pow(share, 6));
    QString text;
    while (text.size() < units) text += (random() % 5 == 0) ? cjk : latin;
    text.truncate(units);
    return text;
}

// The exchange text of the run's entries, written once by the exporter from a store of its own.
struct Files {
    QString utf8;
    QString gb18030;
};

QByteArray toGb18030(const QByteArray& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("GB18030", "UTF-8", nullptr, 0, utf8.constData(), int32_t(utf8.size()), &status);
    QByteArray out(length, '\0');
    status = U_ZERO_ERROR;
    ucnv_convert("GB18030", "UTF-8", out.data(), length, utf8.constData(), int32_t(utf8.size()), &status);
    if (U_FAILURE(status)) std::abort();
    return out;
}

Files writeFiles(const QString& folder) {
    Store source;
    std::vector<QString> categories;
    for (int c = 0; c < kCategories; ++c)
        categories.push_back(runTask(source.repo->insertOrUpdateKnowledgeBase(QStringLiteral("Category %1").arg(c))).uniqueAttribute);
    std::mt19937 random(7);
    std::vector<db::KnowledgeData> entries;
    for (int i = 0; i < kEntries; ++i) {
        db::KnowledgeData entry;
        entry.id = i + 1;
        entry.content = contentOf(random);
        entry.commentStr = QStringLiteral("comment %1 批注").arg(i);
        entry.sourceType = 1;
        entry.sourcePath = QStringLiteral("Document/book %1.pdf").arg(i % 50);
        entry.sourcePage = QString::number(i % 300);
        entry.knowledgeBaseUniqueAttribute = categories[std::size_t(i % kCategories)];
        entry.metadata = QStringLiteral(R"({"unique_identifier":"bench-%1","author":"Author %2",)"
                                        R"("document_location_data":"[{\"chapter\":%3,\"page\":%4,\"startPosition\":12,\"endPosition\":80}]"})")
                             .arg(i)
                             .arg(i % 97)
                             .arg(i % 12)
                             .arg(i % 300);
        entry.creationTime = entry.lastModifiedTime = TimePoint(std::chrono::milliseconds(1700000000000LL + i));
        entries.push_back(std::move(entry));
    }
    Files files{folder + QStringLiteral("/entries.txt"), folder + QStringLiteral("/entries-gb18030.txt")};
    runTask(KnowledgeImportExportUtils::exportKnowledgeByBaseV3(*source.repo, {}, std::move(entries), files.utf8));
    QFile utf8(files.utf8);
    if (!utf8.open(QIODevice::ReadOnly)) std::abort();
    QFile gb(files.gb18030);
    if (!gb.open(QIODevice::WriteOnly) || gb.write(toGb18030(utf8.readAll())) < 0) std::abort();
    return files;
}

const Files* gFiles = nullptr;

void Baseline_ReadAndSplitLines(benchmark::State& state) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    for (auto _ : state) {
        QFile file(gFiles->utf8);
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open the file");
        const QStringList lines = QString::fromUtf8(file.readAll()).split(breaks);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(Baseline_ReadAndSplitLines)->Unit(benchmark::kMillisecond)->UseRealTime();

double readingMs(const QString& path) {
    const auto start = std::chrono::steady_clock::now();
    for (int reading = 0; reading < 2; ++reading) runTask(KnowledgeImportExportUtils::_readFileLines(path));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void importInto(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<Store>();
        benchClock().resetWaits();
        const iw::bench::WorkerThreads workers(*store->database);
        const pid_t caller = gettid();
        const double callerStart = iw::bench::threadOnCoreMs(caller);
        state.ResumeTiming();
        runTask(KnowledgeImportExportUtils::importKnowledgeFromFileV3(*store->repo, path, {}, {}, {}));
        state.PauseTiming();
        workers.report(state);
        const double reading = readingMs(path);
        state.counters["reading_ms"] = reading;
        state.counters["caller_rest_ms"] = iw::bench::threadOnCoreMs(caller) - callerStart - reading;
        const auto rows = runTask(store->repo->knowledgeDao().uniqueIdentifiers());
        if (rows.size() != std::size_t(kEntries)) state.SkipWithError("the import missed entries");
        state.counters["nominal_waits_ms"] = double(benchClock().nominalWaits().count());
        store.reset();
        state.ResumeTiming();
    }
}

void Import_Utf8(benchmark::State& state) { importInto(state, gFiles->utf8); }
BENCHMARK(Import_Utf8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void Import_Gb18030(benchmark::State& state) { importInto(state, gFiles->gb18030); }
BENCHMARK(Import_Gb18030)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Every folder of the run lies below the working folder and goes with it.
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_knowledge_import_data-XXXXXX"));
    setenv("XDG_DATA_HOME", qPrintable(data.path()), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(data.path() + QStringLiteral("/config")), 1);
    QCoreApplication application(argc, argv);
    if (!iw::bench::textCodecReady()) return 1;
    iw::setClock(&benchClock());
    auto devices = std::make_shared<iw::LinkDeviceStorage>(data.path());
    runTask(devices->init());
    iw::DependencyRegistry::instance().put(devices);
    const Files files = writeFiles(data.path());
    gFiles = &files;
    std::printf("file: %lld bytes UTF-8, %lld bytes GB18030\n", static_cast<long long>(QFile(files.utf8).size()),
                static_cast<long long>(QFile(files.gb18030).size()));
    const std::string suffix = "/iterations:1/real_time";
    const int result = iw::bench::runWithRatios(
        argc, argv,
        {{"Baseline_ReadAndSplitLines/real_time", "Import_Utf8" + suffix, "UTF-8 import / read and split", kImportTarget},
         {"Import_Utf8" + suffix, "Import_Gb18030" + suffix, "GB18030 import / UTF-8 import", kEncodingTarget}});
    iw::setClock(nullptr);
    return result;
}
