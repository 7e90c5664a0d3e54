// The overlay bridge over a full sync run: every file gets syncing, then synced, with the
// engine's pace of one loop turn per folder; files lie 100 per folder, four folders deep. The
// run over 100,000 files is judged against the run over 10,000 in the same process: work per
// change must not grow with the number of files (per-folder counts), so the ratio stays near 10.

#include "sync/sync_overlay_bridge.h"
#include "test_support/fake_clock.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

namespace {

using iw::overlay::StatusBatch;
using iw::overlay::SyncFileStatus;

constexpr int kFilesPerFolder = 100;
// Ten times the files should cost about ten times the time, and 15 leaves room for noise and cache
// effects. Work that grew with the square of the file count would give a ratio near 100.
constexpr double kTargetRatio = 15.0;

// A plugin that accepts every call at once.
class AcceptingPlugin final : public iw::overlay::SyncOverlayPlatform {
public:
    // Counts statuses, not batches, and just those that arrive through updateBatch;
    // updateFileStatus does not add to it.
    qsizetype sent = 0;
    QCoro::Task<bool> isSupported() override { co_return true; }
    QCoro::Task<QString> getPlatformInfo() override { co_return QString(); }
    QCoro::Task<> setSyncRoot(QString) override { co_return; }
    QCoro::Task<std::optional<QString>> getSyncRoot() override { co_return std::nullopt; }
    QCoro::Task<> updateFileStatus(QString, SyncFileStatus) override { co_return; }
    QCoro::Task<> updateBatch(StatusBatch statuses) override {
        sent += statuses.size();
        co_return;
    }
    QCoro::Task<SyncFileStatus> getFileStatus(QString) override { co_return SyncFileStatus::unsynced; }
    QCoro::Task<> clearAll(QString) override { co_return; }
    QCoro::Task<> refreshShell(std::optional<QString>) override { co_return; }
    QCoro::Task<QString> repairOverlayIcons() override { co_return QString(); }
    QCoro::Task<QStringList> getRecentLogs() override { co_return QStringList(); }
};

// Spreads the digits of the folder number over four levels, so each run of 100 files has a folder
// of its own. File 12,345 lies in folder 123 and becomes a0/b1/c2/d3/file12345.note. With 100,000
// files the highest folder is 999, so the first level stays at a0.
QString filePath(int file) {
    const int folder = file / kFilesPerFolder;
    return QStringLiteral("a%1/b%2/c%3/d%4/file%5.note")
        .arg(folder / 1000)
        .arg(folder / 100 % 10)
        .arg(folder / 10 % 10)
        .arg(folder % 10)
        .arg(file);
}

// Lets a plain event loop wait for a coroutine: once the task ends, the loop is told to quit. The
// loop must outlive the task returned here, as it is held by a raw pointer.
QCoro::Task<> settle(QCoro::Task<> task, QEventLoop* loop) {
    co_await std::move(task);
    loop->quit();
}

void BM_BridgeReplay(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    std::vector<QString> paths;
    for (int i = 0; i < files; ++i) paths.push_back(filePath(i));
    for (auto _ : state) {
        // Setting up the folder, the clock, the plugin and the bridge is kept out of the timing,
        // which resumes once init has finished.
        state.PauseTiming();
        QTemporaryDir work;
        const QString root = work.path() + QStringLiteral("/Sync");
        const QString defaultPath = work.path() + QStringLiteral("/42/Inkwarden");
        iw::test::FakeClock clock;
        clock.install();
        AcceptingPlugin plugin;
        iw::overlay::SyncOverlayPlatform::setInstance(&plugin);
        {
            iw::shell::SyncOverlayBridge bridge(
                {.localPath = [root] { return root; }, .defaultSyncPath = [defaultPath] { return defaultPath; }});
            QEventLoop loop;
            QCoro::Task<> started = settle(bridge.init(), &loop);
            // The task may already be finished when settle returns. Its quit then came before the
            // loop ran and has no effect, so entering exec would wait for a quit that does not
            // come again.
            if (!started.isReady()) loop.exec();
            state.ResumeTiming();

            bridge.onSyncSessionStart();
            // Each file is started and completed back to back, and the event loop turns after the
            // last file of a folder, at i = 99, 199 and so on. That makes 100 turns for 10,000
            // files and 1,000 for 100,000, so the turns per file are the same at both sizes.
            for (int i = 0; i < files; ++i) {
                const iw::file_sync::FileOperation upload(iw::file_sync::OperationType::upload,
                                                          iw::file_sync::OperationSource::local, paths[i]);
                bridge.onOperation(upload);
                bridge.onOperationComplete(upload);
                if ((i + 1) % kFilesPerFolder == 0) QCoreApplication::processEvents();
            }
            bridge.onSyncSessionEnd(true);
            QCoreApplication::processEvents();

            state.PauseTiming();
            // Checked with the timer stopped. The bridge must hold exactly one leaf status per
            // file. The plugin may have received more than that, since a file passes through two
            // states, but fewer would mean that some file was not reported.
            if (bridge.leafStatuses().size() != files || plugin.sent < files) qFatal("the replay lost statuses");
        }
        // The plugin is a local of this iteration, so the global pointer to it is cleared before
        // it goes out of scope. The bridge, in its inner block, is already destroyed by then.
        iw::overlay::SyncOverlayPlatform::setInstance(nullptr);
        iw::setClock(nullptr);
        // The library stops the timer itself when the loop ends, so it has to be running again at
        // the end of the iteration.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_BridgeReplay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, whose constructor picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The names must match the registrations below the benchmark: the argument, then iterations:1,
    // then real_time. Changing Arg, Iterations or UseRealTime there changes the names needed here.
    return iw::bench::runWithRatio(argc, argv,
                                   {"BM_BridgeReplay/10000/iterations:1/real_time", "BM_BridgeReplay/100000/iterations:1/real_time",
                                    "overlay bridge replay 100,000 / 10,000 files", kTargetRatio});
}
