// A folder change that moves 20,000 files of 1 KiB, spread over the six standard subfolders in
// folders of 100, within one file system. The baseline is a plain loop of rename(2) over the
// same files into a target tree made beforehand. The migrator hops to its disk worker once per
// entry and reports progress each time; it must stay within kTargetRatio of the baseline.

#include "lib_base/sync_directory/sync_directory_layout.h"
#include "lib_base/sync_directory/sync_directory_migrator.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kFiles = 20000;
constexpr int kFilesPerFolder = 100;
constexpr double kTargetRatio = 3.0;

// Paths of the files relative to a sync folder, the same for every run.
const std::vector<QString>& relativeFiles() {
    static const std::vector<QString> files = [] {
        std::vector<QString> built;
        const QStringList& subfolders = iw::standardSubdirectories();
        for (int i = 0; i < kFiles; ++i)
            built.push_back(QStringLiteral("%1/part%2/file%3.note")
                                .arg(subfolders[i % subfolders.size()])
                                .arg(i / (kFilesPerFolder * subfolders.size()))
                                .arg(i));
        return built;
    }();
    return files;
}

void makeTree(const QString& root, bool withFiles) {
    static const QByteArray kibibyte(1024, 'n');
    for (const QString& relative : relativeFiles()) {
        const QString path = root + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        if (!withFiles) continue;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kibibyte) != kibibyte.size()) qFatal("cannot write %s", qPrintable(path));
    }
}

int filesBelow(const QString& root) {
    int count = 0;
    for (const QString& relative : relativeFiles()) count += QFileInfo::exists(root + QLatin1Char('/') + relative);
    return count;
}

QCoro::Task<> settle(QCoro::Task<> task, bool* done, QEventLoop* loop) {
    co_await std::move(task);
    *done = true;
    loop->quit();
}

// Runs the migration on this thread's event loop until it ends.
void migrate(const QString& target, const QString& source, int* reports) {
    iw::SyncDirectoryMigrator migrator;
    QEventLoop loop;
    bool done = false;
    QCoro::Task<> running =
        settle(migrator.migrate({}, target, source, [reports](const iw::MigrationProgress&) { ++*reports; }), &done, &loop);
    if (!done) loop.exec();
}

void BM_RenameLoopBaseline(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        const QString source = work.path() + QStringLiteral("/Old");
        const QString target = work.path() + QStringLiteral("/New");
        makeTree(source, true);
        makeTree(target, false);
        std::vector<std::pair<QByteArray, QByteArray>> moves;
        for (const QString& relative : relativeFiles())
            moves.emplace_back(QFile::encodeName(source + QLatin1Char('/') + relative),
                               QFile::encodeName(target + QLatin1Char('/') + relative));
        state.ResumeTiming();
        for (const auto& [from, to] : moves)
            if (::rename(from.constData(), to.constData()) != 0) qFatal("rename failed");
        state.PauseTiming();
        if (filesBelow(target) != kFiles) qFatal("the baseline lost files");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_RenameLoopBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Migration(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        const QString source = work.path() + QStringLiteral("/Old");
        const QString target = work.path() + QStringLiteral("/New");
        makeTree(source, true);
        int reports = 0;
        state.ResumeTiming();
        migrate(target, source, &reports);
        state.PauseTiming();
        if (filesBelow(target) != kFiles || reports == 0) qFatal("the migration lost files");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_Migration)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string suffix = "/iterations:3/real_time";
    return iw::bench::runWithRatio(argc, argv, {"BM_RenameLoopBaseline" + suffix, "BM_Migration" + suffix,
                                                "migration / rename(2) loop", kTargetRatio});
}
