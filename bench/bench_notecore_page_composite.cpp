// A page turn of the note viewer: compositing three 1404 x 1872 BGRA pictures (MAINLAYER's over
// LAYER1's with copyMat, the stack over the background with overlayImage_back; target <= 6x)
// and the whole render of the main-road page with fetchNotePageCimage (file reads, three RLE
// decodes, palettes, composite; target <= 20x), each against memcpy of one picture's bytes.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "note_fixture/handwritten_layer.h"
#include "note_fixture/main_road_note.h"
#include "note_fixture/temp_folder.h"

#include "support/memcpy_baseline.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <cstdlib>

namespace {

constexpr int kWidth = iw::test::kMainRoadWidth;
constexpr int kHeight = iw::test::kMainRoadHeight;
constexpr std::size_t kPictureBytes = std::size_t(kWidth) * kHeight * 4;
constexpr double kCompositeTarget = 6.0;
constexpr double kRenderTarget = 20.0;

// A handwritten layer as the layer palette colours it.
cv::Mat layerPicture(std::uint32_t seed) {
    std::string pixels = iw::test::handwrittenLayer(kWidth, kHeight, seed);
    return notecore::convertTo32BitMatForLayer(cv::Mat(kHeight, kWidth, CV_8UC1, pixels.data()));
}

void BM_MemcpyBaseline(benchmark::State& state) { iw::bench::copyBytesEachIteration(state, kPictureBytes); }
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_Composite(benchmark::State& state) {
    const cv::Mat main = layerPicture(7);
    const cv::Mat layer1 = layerPicture(8);
    const cv::Mat background(kHeight, kWidth, CV_8UC4, cv::Scalar(201, 201, 201, 255));
    cv::Mat stack = layer1.clone();
    cv::Mat page = background.clone();
    for (auto _ : state) {
        state.PauseTiming();
        layer1.copyTo(stack);
        background.copyTo(page);
        state.ResumeTiming();
        if (!notecore::copyMat(main, stack) || !notecore::overlayImage_back(stack, page)) std::abort();
        benchmark::DoNotOptimize(page.data);
    }
}
BENCHMARK(BM_Composite)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_RenderPage(benchmark::State& state) {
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
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // The renders log every step; the measurement is of the work, not of the log.
    FLAGS_minloglevel = google::GLOG_FATAL;
    return iw::bench::runWithRatios(
        argc, argv,
        {{"BM_MemcpyBaseline/repeats:5/real_time", "BM_Composite/repeats:5/real_time", "composite of three pictures / memcpy of one", kCompositeTarget},
         {"BM_MemcpyBaseline/repeats:5/real_time", "BM_RenderPage/repeats:5/real_time", "render of the main-road page / memcpy of one picture", kRenderTarget}});
}
