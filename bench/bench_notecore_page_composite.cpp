// A page turn of the note viewer:
// - the composite as the viewer runs it (PageLayers::layOver: the layers MAINLAYER and LAYER1,
//   handwritten, stacked straight over a BGRA background), against memcpy of the bytes of those
//   three pictures (target <= 3x);
// and against memcpy of one 1404 x 1872 BGRA picture's bytes:
// - the whole fetchNotePageCimage of the main-road page (file reads, three RLE decodes,
//   palettes, composite; target <= 20x);
// - a handwritten page (three handwritten layers over a lined background) through
//   loadNotePageBitmapForPC, as the viewer asks for it (target <= 9x), with the process's user
//   and system time beside it: system time must stay below 15 % of the render's CPU time.
// Each is measured on one core (OpenCV set to one thread, against memcpy on one core) and on
// all cores (against memcpy split over as many threads); the targets are of the one-core
// figures. The repetitions of all run interleaved and each ratio takes each side's fastest; the
// memcpy baselines are warmed and repeated more often, as they are the shortest runs. The whole
// program runs again pinned to one CPU (pinned_rerun.h).

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/page_layers.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "note_fixture/handwritten_layer.h"
#include "note_fixture/main_road_note.h"
#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include "support/cpu_times.h"
#include "support/opencv_cores.h"
#include "support/pinned_rerun.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = iw::test::kMainRoadWidth;
constexpr int kHeight = iw::test::kMainRoadHeight;
constexpr std::size_t kLayerBytes = std::size_t(kWidth) * kHeight;
constexpr std::size_t kPictureBytes = kLayerBytes * 4;
constexpr double kCompositeTarget = 3.0;
constexpr double kRenderTarget = 20.0;
constexpr double kHandwrittenTarget = 9.0;
constexpr double kKernelShareLimit = 0.15;

constexpr int kBaselineRepetitions = 15;

void BM_Memcpy(benchmark::State& state) { iw::bench::copyBytesOnCores(state, kPictureBytes); }
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(iw::bench::allCores())->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(kBaselineRepetitions);

// The bytes the composite reads: two 8-bit layers and the BGRA background.
void BM_MemcpyThreePictures(benchmark::State& state) {
    iw::bench::copyBytesOnCores(state, 2 * kLayerBytes + kPictureBytes);
}
BENCHMARK(BM_MemcpyThreePictures)->Arg(1)->Arg(iw::bench::allCores())->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(kBaselineRepetitions);

// A handwritten layer in a page buffer, as the layer decoder leaves it.
notecore::HeapPixels handwrittenPixels(std::uint32_t seed) {
    const std::string grey = iw::test::handwrittenLayer(kWidth, kHeight, seed);
    notecore::HeapPixels pixels;
    if (!pixels.allocate(kLayerBytes, 0xFF)) std::abort();
    std::memcpy(pixels.data(), grey.data(), kLayerBytes);
    return pixels;
}

void BM_Composite(benchmark::State& state) {
    iw::bench::useCores(state);
    notecore::PageLayers layers({kWidth, kHeight}, notecore::ColourMode::Note, notecore::kBlackInk);
    layers.add("MAINLAYER", handwrittenPixels(7));
    layers.add("LAYER1", handwrittenPixels(8));
    const cv::Mat background(kHeight, kWidth, CV_8UC4, cv::Scalar(201, 201, 201, 255));
    cv::Mat page = background.clone();
    for (auto _ : state) {
        state.PauseTiming();
        background.copyTo(page);
        state.ResumeTiming();
        if (!layers.layOver(page)) std::abort();
        benchmark::DoNotOptimize(page.data);
    }
}
BENCHMARK(BM_Composite)->Arg(1)->Arg(iw::bench::allCores())->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_RenderPage(benchmark::State& state) {
    iw::bench::useCores(state);
    const iw::test::TempFolder folder;
    const std::string path = folder.file("page.note");
    iw::test::writeMainRoadNote(path);
    notecore::IwFileLoad load;
    load.init_fileload(path);
    notecore::IwFileIndexModule index;
    notecore::IwFileFeature feature;
    notecore::IwPageFeature page;
    if (load.fetchIndexFilefeaPagefea(index, feature, page, 1, notecore::PageFeatureMask::allButStrokes()) != 0)
        std::abort();
    for (auto _ : state) {
        cv::Mat picture;
        if (notecore::fetchNotePageCimage(path, 1, page.m_layerseq, page, picture, notecore::kRotation0,
                                          notecore::kRotation0, notecore::ColourMode::Note, "KESTREL",
                                          notecore::kBlackInk) != 0)
            std::abort();
        benchmark::DoNotOptimize(picture.data);
    }
}
BENCHMARK(BM_RenderPage)->Arg(1)->Arg(iw::bench::allCores())->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_RenderHandwrittenPage(benchmark::State& state) {
    iw::bench::useCores(state);
    const iw::test::TempFolder folder;
    const std::string path = folder.file("handwritten.note");
    iw::test::PagedNotePlan plan;
    plan.pages.resize(1);
    plan.pages[0].extraLayers = 2;
    plan.pages[0].strokes = 200;
    iw::test::buildPagedNote(plan).file.writeFile(path);
    const iw::bench::CpuTimes start = iw::bench::cpuTimesNow();
    for (auto _ : state) {
        const CNoteImage image = loadNotePageBitmapForPC(path.c_str(), 1, 1.0f);
        if (!image.pixel) std::abort();
        benchmark::DoNotOptimize(image.pixel);
        freeCNoteImage(image);
    }
    iw::bench::reportCpuTimes(state, start);
}
BENCHMARK(BM_RenderHandwrittenPage)->Arg(1)->Arg(iw::bench::allCores())->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

std::string baselineRun(const char* benchmark, int cores) {
    return std::string(benchmark) + "/" + std::to_string(cores) + "/repeats:" + std::to_string(kBaselineRepetitions) +
           "/real_time";
}

int run(int argc, char** argv) {
    using iw::bench::coresRun;
    const int all = iw::bench::allCores();
    const std::string cores = "all cores (" + std::to_string(all) + "): ";
    return iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{baselineRun("BM_MemcpyThreePictures", 1), coresRun("BM_Composite", 1),
          "one core: composite of two layers over the background / memcpy of the three pictures", kCompositeTarget},
         {baselineRun("BM_Memcpy", 1), coresRun("BM_RenderPage", 1),
          "one core: render of the main-road page / memcpy of one picture", kRenderTarget},
         {baselineRun("BM_Memcpy", 1), coresRun("BM_RenderHandwrittenPage", 1),
          "one core: render of a handwritten three-layer page / memcpy of one picture", kHandwrittenTarget},
         {baselineRun("BM_MemcpyThreePictures", all), coresRun("BM_Composite", all),
          cores + "composite / split memcpy of the three pictures", 0.0},
         {baselineRun("BM_Memcpy", all), coresRun("BM_RenderPage", all), cores + "main-road render / split memcpy", 0.0},
         {baselineRun("BM_Memcpy", all), coresRun("BM_RenderHandwrittenPage", all),
          cores + "handwritten render / split memcpy", 0.0}},
        {{coresRun("BM_RenderHandwrittenPage", 1), "kernel_share",
          "one core: system time / CPU time of the handwritten render", kKernelShareLimit}});
}

}  // namespace

int main(int argc, char** argv) {
    // The renders log every step; the measurement is of the work, not of the log.
    FLAGS_minloglevel = google::GLOG_FATAL;
    return iw::bench::alsoPinned(argc, argv, [&] { return run(argc, argv); });
}
