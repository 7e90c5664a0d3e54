// copyNotePage of page 100 of a 200-page note (3 handwritten layers, 500 strokes, 2 keywords,
// 1 title and 2 links a page) against memcpy of the bytes the copy appends, and against the
// same copy in a 20-page note: the copy reads and writes only its page's blocks and the
// footer, so its cost must not grow with the note. fsync is a counting no-op through the file
// adapter's table, so the device's sync time does not swamp the copy; the count is printed.

#include "adapter/system_calls.h"
#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "support/memcpy_baseline.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int kCopiedPage = 10;

iw::test::PagedNotePlan notePlan(int pages) {
    iw::test::PagedNotePlan plan;
    plan.pages.resize(std::size_t(pages));
    for (iw::test::PagedNotePage& page : plan.pages) {
        page.extraLayers = 2;
        page.strokes = 500;
        page.keywords = {"kestrel", "wren"};
        page.titles = 1;
        page.linksOut = 2;
    }
    return plan;
}

struct BenchNote {
    iw::test::TempFolder folder;
    std::string path = folder.file("bench.note");
    std::uintmax_t size = 0;
    int page = 0;

    BenchNote(int pages, int copiedPage) : page(copiedPage) {
        iw::test::buildPagedNote(notePlan(pages)).file.writeFile(path);
        size = std::filesystem::file_size(path);
        // Written out before the clock starts, so its writeback does not run under the copies.
        const int file = ::open(path.c_str(), O_RDONLY);
        if (file < 0 || ::fsync(file) != 0) throw std::runtime_error("cannot sync " + path);
        ::close(file);
    }
};

BenchNote& largeNote() {
    static BenchNote note(200, 100);
    return note;
}

BenchNote& smallNote() {
    static BenchNote note(20, kCopiedPage);
    return note;
}

int& fsyncCount() {
    static int count = 0;
    return count;
}

void copyPage(benchmark::State& state, BenchNote& note) {
    for (auto _ : state) {
        if (!copyNotePage(note.path.c_str(), note.page, note.path.c_str(), note.page + 1)) state.SkipWithError("copy");
        state.PauseTiming();
        std::filesystem::resize_file(note.path, note.size);
        state.ResumeTiming();
    }
}

void BM_CopyPageOfLargeNote(benchmark::State& state) { copyPage(state, largeNote()); }
void BM_CopyPageOfSmallNote(benchmark::State& state) { copyPage(state, smallNote()); }

// memcpy of as many bytes as the copy in the large note appends.
void BM_MemcpyOfAppendedBytes(benchmark::State& state) {
    BenchNote& note = largeNote();
    copyNotePage(note.path.c_str(), note.page, note.path.c_str(), note.page + 1);
    const std::size_t appended = std::size_t(std::filesystem::file_size(note.path) - note.size);
    std::filesystem::resize_file(note.path, note.size);
    iw::bench::copyBytesEachIteration(state, appended);
    state.counters["bytes"] = double(appended);
}

constexpr int kRepetitions = 8;

// The name a benchmark registered below reports under.
std::string registered(const char* name) {
    return std::string(name) + "/repeats:" + std::to_string(kRepetitions) + "/real_time";
}

BENCHMARK(BM_MemcpyOfAppendedBytes)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(kRepetitions);
BENCHMARK(BM_CopyPageOfLargeNote)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(kRepetitions);
BENCHMARK(BM_CopyPageOfSmallNote)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    FLAGS_minloglevel = google::GLOG_FATAL;
    notecore::systemCalls().fsync = [](int) {
        ++fsyncCount();
        return 0;
    };
    const int result = iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{registered("BM_MemcpyOfAppendedBytes"), registered("BM_CopyPageOfLargeNote"),
          "copyNotePage / memcpy of the appended bytes", 100.0},
         {registered("BM_CopyPageOfSmallNote"), registered("BM_CopyPageOfLargeNote"),
          "copyNotePage of a 200-page / a 20-page note", 1.5}});
    std::printf("fsync calls (counted, not made): %d\n", fsyncCount());
    return result;
}
