// A file-browser thumbnail: generateNoteThumnailForPC of the main-road page at 257 x 342 (the
// full render, one area resize, the PNG write) against memcpy of one 1404 x 1872 BGRA picture,
// on one core (OpenCV at one thread, target <= 25x) and on all cores (against memcpy split over
// as many threads, reported).

#include "note_fixture/main_road_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include "support/opencv_cores.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kPictureBytes = std::size_t(iw::test::kMainRoadWidth) * iw::test::kMainRoadHeight * 4;
constexpr double kThumbnailTarget = 25.0;

void BM_Memcpy(benchmark::State& state) { iw::bench::copyBytesOnCores(state, kPictureBytes); }
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(iw::bench::allCores())->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_Thumbnail(benchmark::State& state) {
    iw::bench::useCores(state);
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
BENCHMARK(BM_Thumbnail)->Arg(1)->Arg(iw::bench::allCores())->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    using iw::bench::coresRun;
    // Every step of the render logs; the measurement is of the work, not of the log.
    FLAGS_minloglevel = google::GLOG_FATAL;
    const int all = iw::bench::allCores();
    return iw::bench::runWithRatios(
        argc, argv,
        {{coresRun("BM_Memcpy", 1), coresRun("BM_Thumbnail", 1),
          "one core: thumbnail of the main-road page / memcpy of one picture", kThumbnailTarget},
         {coresRun("BM_Memcpy", all), coresRun("BM_Thumbnail", all),
          "all cores (" + std::to_string(all) + "): thumbnail / split memcpy", 0.0}});
}
