// A reader's page render: getPagePixmap at 150 dpi of a page of 60 text lines, rules and a
// filled shape, against what `mutool draw -r 150` does per page on a context made alike
// (fz_new_pixmap_from_page_number and fz_drop_pixmap). Target <= 1.1x. Then eight threads, each
// with its own instance, rendering different pages of an 8-page document: at least 5.5x the
// pages per second of one thread. With threads the benchmark reports the run's real time per
// page of all threads together, so that is at most 0.18 of one thread's time.
// The repetitions of the three run interleaved at random and each ratio takes each side's
// fastest repetition, so a spell of other work on the machine does not decide a ratio.

#include "note_fixture/temp_folder.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_fixture/pdf_builder.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr float kZoom = 150.0f / 72.0f;
constexpr int kPages = 8;
constexpr int kRepetitions = 10;

// The name a benchmark registered below reports under ("/threads:8" follows for the threaded one).
std::string registered(const char* name) {
    return std::string(name) + "/repeats:" + std::to_string(kRepetitions) + "/real_time";
}

const std::string& fixturePath() {
    static const iw::test::TempFolder folder;  // removed with the file when the program ends
    static const std::string path = [] {
        iw::test::PdfBuilder pdf;
        for (int page = 0; page < kPages; ++page) {
            pdf.page(612, 792);
            for (int line = 0; line < 60; ++line) {
                pdf.textLine(54, 760 - 12 * line, 10,
                             "Line " + std::to_string(line) + " of page " + std::to_string(page) +
                                 ": the quick brown fox jumps over the lazy dog, 0123456789");
                if (line % 10 == 0) pdf.filledRect({54, 757.0 - 12 * line, 558, 757.5 - 12 * line}, 0, 0, 0);
            }
            pdf.filledRect({400, 40, 560, 140}, 0.2, 0.5, 0.8);
        }
        const std::string file = folder.file("bench.pdf");
        pdf.write(file);
        return file;
    }();
    return path;
}

void BM_MuPdfDirect(benchmark::State& state) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    fz_register_document_handlers(ctx);
    fz_document* doc = fz_open_document(ctx, fixturePath().c_str());
    for (auto _ : state) {
        fz_pixmap* pixmap = fz_new_pixmap_from_page_number(ctx, doc, 0, fz_scale(kZoom, kZoom), fz_device_rgb(ctx), 0);
        benchmark::DoNotOptimize(fz_pixmap_samples(ctx, pixmap));
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_drop_document(ctx, doc);
    fz_drop_context(ctx);
}
BENCHMARK(BM_MuPdfDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepetitions);

void BM_GetPagePixmap(benchmark::State& state) {
    MuPdfInst* inst = newMuPdfInst();
    if (loadDocument(inst, fixturePath().c_str()) != 0) std::abort();
    const int page = state.thread_index() % kPages;
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0, components = 0;
        if (getPagePixmap(inst, page, &pixels, &width, &height, &components, kZoom) != 0) std::abort();
        benchmark::DoNotOptimize(pixels);
        freePagePixmap(pixels);
    }
    freeMuPdfInst(inst);
}
BENCHMARK(BM_GetPagePixmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepetitions);
BENCHMARK(BM_GetPagePixmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(8)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    // The engine's debug lines are part of each call; the run's report is not.
    if (!std::freopen("/dev/null", "w", stderr)) return 2;
    fixturePath();
    return iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{registered("BM_MuPdfDirect"), registered("BM_GetPagePixmap"),
          "getPagePixmap at 150 dpi / fz_new_pixmap_from_page_number of the page", 1.1},
         {registered("BM_GetPagePixmap"), registered("BM_GetPagePixmap") + "/threads:8",
          "time per page on 8 threads together / on one thread (0.18 = 5.5x the pages per second)", 0.18}});
}
