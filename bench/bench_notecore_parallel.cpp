// The note viewer's page preloading: the pages of a 200-page handwritten note (three
// handwritten layers over a lined background a page) rendered with loadNotePageBitmapForPC by
// eight threads, each taking the next page not yet taken, against one thread rendering the same
// pages, in the same run. Target: eight threads at least 5x as fast (on a machine with 8 cores
// or more). Both sides set OpenCV to one thread, so each caller uses one core (no OpenCV workers
// help the one thread or crowd the eight) and the figure is the library's own scaling; both
// sides start fresh threads for every iteration. The repetitions of both run interleaved and
// the speed-up is of each side's fastest, so other work on the machine does not fall on one
// side alone; the load average is printed beside it, and the threads' time on a core, waiting
// for one and blocked (a speed-up lost to a busy machine shows as waiting, one lost to a lock
// as blocked).

#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include "support/cpu_times.h"
#include "support/ratio_main.h"
#include "support/thread_schedule.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <opencv2/core/utility.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPages = 200;
constexpr double kSpeedUpTarget = 5.0;

struct BenchNote {
    iw::test::TempFolder folder;
    std::string path = folder.file("preload.note");

    BenchNote() {
        iw::test::PagedNotePlan plan;
        plan.pages.resize(kPages);
        for (iw::test::PagedNotePage& page : plan.pages) {
            page.extraLayers = 2;
            page.strokes = 200;
        }
        iw::test::buildPagedNote(plan).file.writeFile(path);
    }
};

const BenchNote& note() {
    static const BenchNote made;
    return made;
}

// Every page once, each thread taking the next page no thread has taken, as a preloading pool
// hands them out; false when any page did not render. A fixed share per thread would make the
// time that of the slowest thread, on a shared machine the one the scheduler set aside.
bool renderAllPages(int threads, iw::bench::ScheduleSum& schedule) {
    std::atomic<bool> rendered{true};
    std::atomic<int> nextPage{1};
    std::vector<std::thread> workers;
    for (int index = 0; index < threads; ++index)
        workers.emplace_back([&] {
            const auto born = std::chrono::steady_clock::now();
            for (int page = nextPage++; page <= kPages; page = nextPage++) {
                const CNoteImage image = loadNotePageBitmapForPC(note().path.c_str(), page, 1.0f);
                if (!image.pixel) rendered = false;
                freeCNoteImage(image);
            }
            schedule.add(iw::bench::threadScheduleSince(born));
        });
    for (std::thread& worker : workers) worker.join();
    return rendered;
}

void BM_RenderPages(benchmark::State& state) {
    cv::setNumThreads(1);
    note();
    const iw::bench::CpuTimes start = iw::bench::cpuTimesNow();
    iw::bench::ScheduleSum schedule;
    for (auto _ : state)
        if (!renderAllPages(static_cast<int>(state.range(0)), schedule)) state.SkipWithError("a page did not render");
    iw::bench::reportCpuTimes(state, start);
    schedule.report(state);
}
BENCHMARK(BM_RenderPages)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // Every step of the render logs; the measurement is of the work, not of the log.
    FLAGS_minloglevel = google::GLOG_FATAL;
    std::printf("hardware threads: %u\n", std::thread::hardware_concurrency());
    return iw::bench::runInterleavedWithRatios(argc, argv,
                                               {{"BM_RenderPages/8/iterations:2/repeats:5/real_time",
                                                 "BM_RenderPages/1/iterations:2/repeats:5/real_time",
                                                 "200 pages: one thread / eight threads (speed-up)", kSpeedUpTarget,
                                                 true}});
}
