// A recursive watch set up over 10,000 folders (100 x 100) through the inotify watcher, against a
// plain readdir walk calling inotify_add_watch on each folder, in the same run. Target at most
// kTargetRatio. While the watcher sets up, a 10 ms heartbeat on the UI thread must keep its
// largest gap within kHeartbeatLimit times that of an idle loop. Skips when the user's watch
// limit is too low for the tree.

#include "dir_watch/inotify_watcher.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int kTop = 100;
constexpr int kInner = 100;
constexpr double kTargetRatio = 1.5;
constexpr double kHeartbeatLimit = 3.0;
constexpr long kNeededWatches = 12000;

const QString& tree() {
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_watch_setup-XXXXXX"));
    static const bool made = [] {
        for (int i = 0; i < kTop; ++i)
            for (int j = 0; j < kInner; ++j) QDir().mkpath(dir.path() + QStringLiteral("/t%1/i%2").arg(i).arg(j));
        return true;
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

void walk(int fd, const QByteArray& folder, int* watches) {
    if (::inotify_add_watch(fd, folder.constData(), IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVE | IN_ONLYDIR | IN_DONT_FOLLOW) >= 0) ++*watches;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_DIR || std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        walk(fd, folder + '/' + entry->d_name, watches);
    }
    ::closedir(dir);
}

void BM_ReaddirWalkBaseline(benchmark::State& state) {
    const QByteArray root = QFile::encodeName(tree());
    for (auto _ : state) {
        const int fd = ::inotify_init1(IN_CLOEXEC);
        int watches = 0;
        walk(fd, root, &watches);
        if (watches != 1 + kTop + kTop * kInner) qFatal("the walk made %d watches", watches);
        state.PauseTiming();
        ::close(fd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReaddirWalkBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The largest gap between the ticks of a 10 ms timer while the loop runs until done() holds.
template <class Done>
qint64 largestHeartbeatGap(Done done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 largest = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        largest = std::max(largest, now - last);
        last = now;
    });
    beat.start(10);
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return largest;
}

void BM_WatcherSetup(benchmark::State& state) {
    const QString root = tree();
    double worstGapRatio = 0;
    for (auto _ : state) {
        iw::dir_watch::InotifyWatcher watcher;
        bool ready = false;
        watcher.start(root, {[](const iw::dir_watch::RawEvent&) {}, [&ready] { ready = true; }});
        const qint64 busyGap = largestHeartbeatGap([&] { return ready; });
        state.PauseTiming();
        watcher.stop();
        QElapsedTimer idleFor;
        idleFor.start();
        const qint64 idleGap = largestHeartbeatGap([&] { return idleFor.elapsed() > 200; });
        worstGapRatio = std::max(worstGapRatio, double(busyGap) / double(std::max<qint64>(idleGap, 1)));
        state.ResumeTiming();
    }
    state.counters["heartbeat_gap_ratio"] = worstGapRatio;
}
BENCHMARK(BM_WatcherSetup)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

long maxUserWatches() {
    long value = 0;
    if (FILE* file = std::fopen("/proc/sys/fs/inotify/max_user_watches", "r")) {
        if (std::fscanf(file, "%ld", &value) != 1) value = 0;
        std::fclose(file);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (maxUserWatches() < kNeededWatches) {
        std::printf("skipped: fs.inotify.max_user_watches is %ld, the tree needs %ld\n", maxUserWatches(), kNeededWatches);
        return 0;
    }
    const std::string suffix = "/iterations:5/real_time";
    return iw::bench::runWithRatios(argc, argv,
                                    {{"BM_ReaddirWalkBaseline" + suffix, "BM_WatcherSetup" + suffix, "watch setup / readdir walk", kTargetRatio}},
                                    {{"BM_WatcherSetup" + suffix, "heartbeat_gap_ratio", "largest UI heartbeat gap / idle", kHeartbeatLimit}});
}
