// The rewrite frame on a 50-page note with handwritten layers and 2,000 strokes a page: one
// frame-driven rewrite (read, every block written anew into the sibling, flush, fsync, verify,
// rename) against copyFile of the same note (copy into the sibling, fsync, verify, rename). The
// rewrite decodes and re-encodes every stroke and must stay within kTargetRatio of the copy.

#include "IwProcess/iwcommon.h"
#include "IwProcess/iwprocessglobal/file_copy.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/handwritten_layer.h"
#include "note_fixture/old_note.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"
#include "support/frame_driven_step.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 50;
constexpr int kStrokesPerPage = 2000;
constexpr int kPointsPerStroke = 20;
constexpr int kWidth = 1404, kHeight = 1872;
constexpr double kTargetRatio = 4.0;

// The encoder's buffer is copied with its explicit length and then freed here, so the plan of the
// note holds plain strings.
std::string rleOf(const std::string& pixels) {
    unsigned char* stream = nullptr;
    std::uint64_t length = 0;
    if (!notecore::compresseDataByRLE(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size(), &stream,
                                      length))
        std::abort();
    std::string bytes(reinterpret_cast<const char*>(stream), length);
    std::free(stream);
    return bytes;
}

// Builds the encoded records of one page. The strokes lie in rows of 20, 18 units apart, and x
// wraps at the page width. Stroke 45, point 3 gives x = 315 + 9 = 324 and y = 2 * 18 + 3 = 39. The
// last row is 99, so y reaches at most 99 * 18 + 19 = 1801 and stays inside the height of 1872.
std::vector<std::string> pageStrokes(int page) {
    std::vector<std::string> records;
    for (int stroke = 0; stroke < kStrokesPerPage; ++stroke) {
        iw::test::StrokeFields fields;
        fields.penType = 1;
        fields.pageNum = page;
        fields.preNum = kPointsPerStroke;
        // The four vectors grow together, so each ends with the kPointsPerStroke entries that
        // preNum announces. A change to one of them has to be made to the others and to preNum.
        for (int point = 0; point < kPointsPerStroke; ++point) {
            fields.points.push_back({(stroke * 7 + point * 3) % kWidth, (stroke / 20) * 18 + point});
            fields.pressures.push_back(800 + point);
            fields.angles.push_back({point, -point});
            fields.drawBits.push_back(1);
        }
        records.push_back(iw::test::StrokeRecord(fields).bytes());
    }
    return records;
}

// The note, written once; each run starts from its bytes.
struct SourceNote {
    // Declared before the paths because their initializers call folder.file, and members are
    // initialized in the order of declaration. It is also destroyed after them.
    iw::test::TempFolder folder;
    std::string path = folder.file("bench.note");
    std::string copyPath = folder.file("copy.note");
    std::string bytes;

    SourceNote() {
        iw::test::OldNotePlan plan{.version = "IW_FILE_VER_20220013"};
        plan.styles = {{"STYLE_style_white", rleOf(std::string(std::size_t(kWidth) * kHeight, '\xFF'))}};
        for (int page = 1; page <= kPages; ++page) {
            // The page number goes into both the handwriting and the strokes, so pages are
            // numbered from 1 to 50 and their handwriting is generated with differing arguments.
            plan.pages.push_back({.mainLayer = rleOf(iw::test::handwrittenLayer(kWidth, kHeight, page)),
                                  .bgLayer = "", .strokes = pageStrokes(page)});
        }
        iw::test::buildOldNote(plan).file.writeFile(path);
        // Read back from the finished file, so that BM_FrameRewrite can restore the same starting
        // content for each run.
        bytes = iw::test::readFileBytes(path);
    }
};

// Built on the first call and kept for both benchmarks. They call it ahead of their loops, so
// building the note is not timed.
const SourceNote& sourceNote() {
    static const SourceNote note;
    return note;
}

void BM_CopyFile(benchmark::State& state) {
    // 2 is glog's ERROR level, so information and warning lines are dropped. Both benchmarks set
    // it, so it holds even when a filter runs just one of them.
    FLAGS_minloglevel = 2;
    const SourceNote& note = sourceNote();
    for (auto _ : state) {
        if (!notecore::copyFile(note.path.c_str(), note.copyPath.c_str())) std::abort();
    }
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond);

void BM_FrameRewrite(benchmark::State& state) {
    FLAGS_minloglevel = 2;
    const SourceNote& note = sourceNote();
    const notecore::RewriteStep step = notecore::test::frameDrivenStep("IW_FILE_VER_20230014");
    notecore::IwCommon common;
    for (auto _ : state) {
        // The rewrite replaces the note at copyPath, so without a fresh copy the second iteration
        // would start from a note already rewritten. Restoring the old bytes happens with the
        // timer stopped.
        state.PauseTiming();
        iw::test::writeFileBytes(note.copyPath, note.bytes);
        state.ResumeTiming();
        // A new object for each run, made and destroyed while the timer runs; step and common are
        // shared by all iterations.
        notecore::IwDataFile dataFile;
        if (notecore::runRewriteStep(step, dataFile, common, note.copyPath) != 0) std::abort();
    }
}
BENCHMARK(BM_FrameRewrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The baseline is named first: the rewrite's time is divided by that of the copy. If the copy
    // took 100 ms, the rewrite could take up to 400 ms.
    return iw::bench::runWithRatio(argc, argv,
                                   {"BM_CopyFile", "BM_FrameRewrite", "frame rewrite / copyFile", kTargetRatio});
}
