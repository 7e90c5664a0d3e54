// A file-browser thumbnail: generateNoteThumnailForPC of the main-road page at 257 x 342 (the
// full render, one area resize, the PNG write) against memcpy of one 1404 x 1872 BGRA picture.
// Target <= 25x.

#include "note_fixture/main_road_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include "support/memcpy_baseline.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <cstdlib>

namespace {

constexpr std::size_t kPictureBytes = std::size_t(iw::test::kMainRoadWidth) * iw::test::kMainRoadHeight * 4;
constexpr double kThumbnailTarget = 25.0;

void BM_MemcpyBaseline(benchmark::State& state) { iw::bench::copyBytesEachIteration(state, kPictureBytes); }
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_Thumbnail(benchmark::State& state) {
    const iw::test::TempFolder folder;
    const std::string path = folder.file("page.note");
    const std::string png = folder.file("thumb.png");
    iw::test::writeMainRoadNote(path);
    const std::int64_t context = createInkWardenNote();
    for (auto _ : state) {
        if (!generateNoteThumnailForPC(path.c_str(), 1, png.c_str(), 257, 342, context)) std::abort();
    }
    freeCommon(context);
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // Every step of the render logs; the measurement is of the work, not of the log.
    FLAGS_minloglevel = google::GLOG_FATAL;
    return iw::bench::runWithRatio(argc, argv,
                                   {"BM_MemcpyBaseline/repeats:5/real_time", "BM_Thumbnail/repeats:5/real_time",
                                    "thumbnail of the main-road page / memcpy of one picture", kThumbnailTarget});
}
