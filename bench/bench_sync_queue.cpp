// 10,000 no-op tasks through the sync queue (addNormalSyncTask until the last one has ended),
// against 10,000 no-op coroutines each resumed by one posted event, in the same run. Target at
// most kTargetRatio: the queue may add its bookkeeping and log lines, but no timer and no scan of
// its queues per task. The program runs again pinned to one CPU (pinned_rerun.h).

#include "new_sync/msg/message_mediator.h"

#include "support/pinned_rerun.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <coroutine>
#include <cstdlib>

namespace {

using namespace iw;
using namespace iw::file_sync;

constexpr int kTasks = 10000;
constexpr double kTargetRatio = 3.0;
// Both sides run this often, interleaved, so a spell of other work on a shared machine does not
// fall on one side's whole run.
constexpr int kRepeats = 9;

int ended = 0;

class NoopTask final : public SyncRunnable {
public:
    NoopTask() : SyncRunnable(nullptr, nullptr, nullptr, {}) {}
    QCoro::Task<> run() override {
        ++ended;
        co_return;
    }
    void cancel() override {}
    QString typeName() const override { return QStringLiteral("NoopTask"); }
};

// Resumes the awaiting coroutine from one posted event.
struct PostedResume {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const {}
};

QCoro::Task<> resumedOnce() {
    PostedResume resume;  // named: GCC 12 mishandles a temporary awaiter
    co_await resume;
    ++ended;
}

void spinUntilAllEnded() {
    while (ended < kTasks) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BM_PostedCoroutinesBaseline(benchmark::State& state) {
    for (auto _ : state) {
        ended = 0;
        std::vector<QCoro::Task<>> running;
        running.reserve(kTasks);
        for (int i = 0; i < kTasks; ++i) running.push_back(resumedOnce());
        spinUntilAllEnded();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_PostedCoroutinesBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepeats)->UseRealTime();

void BM_SyncQueue(benchmark::State& state) {
    MessageMediator<SyncRunnable>& queue = MessageMediator<SyncRunnable>::instance();
    for (auto _ : state) {
        state.PauseTiming();
        queue.restartSync();
        ended = 0;
        state.ResumeTiming();
        for (int i = 0; i < kTasks; ++i) queue.addNormalSyncTask(std::make_shared<NoopTask>());
        spinUntilAllEnded();
        state.PauseTiming();
        if (queue.completed() != kTasks || queue.pending() != 0) qFatal("the queue did not run every task once");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_SyncQueue)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepeats)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The log lives in a folder of this run, never in the user's data folder.
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_sync_queue-XXXXXX"));
    setenv("XDG_DATA_HOME", QFile::encodeName(data.path()).constData(), 1);
    QCoreApplication application(argc, argv);
    const std::string suffix = "/iterations:1/repeats:" + std::to_string(kRepeats) + "/real_time";
    // Once as started, once pinned to one CPU, where the log writer and the queue share a core.
    return iw::bench::alsoPinned(argc, argv, [&] {
        return iw::bench::runInterleavedWithRatios(argc, argv,
                                                   {{"BM_PostedCoroutinesBaseline" + suffix, "BM_SyncQueue" + suffix,
                                                     "sync queue / posted-event coroutines", kTargetRatio}});
    });
}
