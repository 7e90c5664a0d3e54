// The to-do sync's transfer of 5,000 new tasks in 50 lists through the fake cloud: device A
// uploads them (one insert a request, as the protocol asks), device B then syncs them down
// (250 listing pages, local inserts, the order reset, the compares). The driver's waits run on
// the fake clock, the work on the real one. Baseline: the requests each run sent, recorded, then
// replayed one after another with their exact headers and bodies by a plain cpp-httplib client
// (a connection a request, as the fake cloud serves) against a fresh fake cloud seeded the same
// way. Targets: A within 1.5x of its replay, B within 3x (B's own work is most of its run); each
// side counts its fastest of three runs.

#include "support/ratio_main.h"
#include "support/request_replay.h"

#include <benchmark/benchmark.h>

#include "calendar/common/time_utils.h"
#include "sync_soak/own_folders.h"
#include "test_support/run_task.h"
#include "todo_reliability/todo_world.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace iw::calendar;
using namespace iw::calendar::test;
using iw::test::RecordedRequest;
using iw::test::runTask;

constexpr int kLists = 50;
constexpr int kTasks = 5'000;

void seedDeviceA(TodoDevice& a) {
    TaskGroupList lists;
    for (int g = 0; g < kLists; ++g) {
        auto list = std::make_shared<TaskGroupEntity>(QStringLiteral("List %1").arg(g));
        list->taskListId = QStringLiteral("list-%1").arg(g);
        list->lastModified = list->createTime = 1709629621000 + g;
        lists.push_back(list);
    }
    TaskList tasks;
    for (int i = 0; i < kTasks; ++i) {
        auto task = std::make_shared<TaskEntity>(std::nullopt, 1709629621000 + i, QStringLiteral("Task number %1 of ordinary length").arg(i));
        task->taskId = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
        task->taskListId = QStringLiteral("list-%1").arg(i % kLists);
        task->status = statusNeedsAction;
        task->sort = i / kLists;
        tasks.push_back(task);
    }
    runTask(a.db->addTaskGroupList(lists));
    runTask(a.db->addTasks(tasks));
}

// The requests of the last run of each device (the replays' scripts). Every world issues the
// same token to its user, so the recorded requests stay valid against a fresh cloud.
std::vector<RecordedRequest> recordedA, recordedB;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "bench_todo_sync: %s\n", what);
    std::abort();
}

// A started world, stopped at the end of the scope.
struct World {
    World() { world.start(); }
    ~World() { world.stop(); }
    TodoWorld world;
};

void BM_DeviceAUpload(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        TodoDevice& a = w.world.device(QStringLiteral("a"));
        seedDeviceA(a);
        const std::size_t from = w.world.cloud.requests().size();
        state.ResumeTiming();
        const std::optional<Either<bool>> result = w.world.sync(a, std::chrono::minutes(10));
        state.PauseTiming();
        if (!result || !result->isValue()) broken("the upload failed");
        recordedA = iw::bench::requestsSince(w.world.cloud, from);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeviceAUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_ReplayA(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        state.ResumeTiming();
        iw::bench::replayRequests(w.world.cloud.origin(), recordedA);
    }
}
BENCHMARK(BM_ReplayA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_DeviceBDownload(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        iw::bench::replayRequests(w.world.cloud.origin(), recordedA);
        TodoDevice& b = w.world.device(QStringLiteral("b"));
        const std::size_t from = w.world.cloud.requests().size();
        state.ResumeTiming();
        const std::optional<Either<bool>> result = w.world.sync(b, std::chrono::minutes(10));
        state.PauseTiming();
        if (!result || !result->isValue() || runTask(b.db->getTasks()).size() != kTasks) broken("the download failed");
        recordedB = iw::bench::requestsSince(w.world.cloud, from);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeviceBDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_ReplayB(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        iw::bench::replayRequests(w.world.cloud.origin(), recordedA);
        state.ResumeTiming();
        iw::bench::replayRequests(w.world.cloud.origin(), recordedB);
    }
}
BENCHMARK(BM_ReplayB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    iw::test::soak::useOwnFolders(home);
    QCoreApplication app(argc, argv);
    return iw::bench::runWithRatios(
        argc, argv,
        {{"BM_ReplayA/iterations:1/repeats:3/real_time", "BM_DeviceAUpload/iterations:1/repeats:3/real_time",
          "device A's upload / its replay", 1.5},
         {"BM_ReplayB/iterations:1/repeats:3/real_time", "BM_DeviceBDownload/iterations:1/repeats:3/real_time",
          "device B's download / its replay", 3.0}});
}
