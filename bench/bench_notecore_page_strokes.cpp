// Reading a page whose LZ4 stroke block holds 5,000 strokes of 50 points: fetchPageFeature with
// every mask entry against LZ4_decompress_safe of the same block plus a memcpy of its output.
// The reader does one read, one decompression and no file access per record, and must stay
// within kTargetRatio of the baseline.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "support/ratio_main.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"

#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <lz4.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kStrokes = 5000;
constexpr int kPoints = 50;
constexpr double kTargetRatio = 4.0;

// The note with the page, in a folder removed at exit.
struct PageFile {
    iw::test::TempFolder folder;
    std::string path = folder.file("strokes.note");
    std::string packedBlock;  // the stroke block after its length word

    PageFile() {
        std::vector<std::string> records;
        for (int stroke = 0; stroke < kStrokes; ++stroke) {
            iw::test::StrokeFields fields;
            fields.trailNum = stroke;
            fields.preNum = kPoints;
            for (int point = 0; point < kPoints; ++point) {
                fields.points.push_back({stroke % 1404, point * 3});
                fields.pressures.push_back(1000 + point);
                fields.angles.push_back({point, -point});
                fields.drawBits.push_back(1);
            }
            records.push_back(iw::test::StrokeRecord(fields).bytes());
        }
        packedBlock = iw::test::packedTotalPath(records);
        iw::test::NoteFileBuilder note;
        note.header("note", "IW_FILE_VER_20260016");
        const std::int32_t feature = note.moduleBlock({{"FILE_TYPE", "NOTE"}});
        const std::int32_t strokes = note.dataBlock(packedBlock);
        const std::int32_t page = note.moduleBlock({{"TOTALPATH", std::to_string(strokes)}});
        note.tail("tail", note.footer({{"FILE_FEATURE", feature}, {"PAGE1", page}}));
        note.writeFile(path);
    }
};

const PageFile& pageFile() {
    static const PageFile file;
    return file;
}

std::int32_t wordAt(const std::string& bytes, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);  // little-endian host
    return value;
}

void BM_Lz4DecompressAndCopy(benchmark::State& state) {
    const std::string& block = pageFile().packedBlock;
    const std::int32_t unpacked = wordAt(block, 8);
    const std::int32_t packed = wordAt(block, 12);
    std::vector<char> output(static_cast<std::size_t>(unpacked));
    std::vector<char> copy(output.size());
    for (auto _ : state) {
        const int produced = LZ4_decompress_safe(block.data() + 16, output.data(), packed, unpacked);
        std::memcpy(copy.data(), output.data(), static_cast<std::size_t>(produced));
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Lz4DecompressAndCopy)->Unit(benchmark::kMillisecond);

void BM_FetchPageFeature(benchmark::State& state) {
    FLAGS_minloglevel = 2;  // the reader's info lines are not what is measured
    notecore::IwFileLoad load;
    if (!load.init_fileload(pageFile().path)) std::abort();
    for (auto _ : state) {
        notecore::IwPageFeature page;
        if (load.fetchPageFeature(page, 1, notecore::PageFeatureMask::all()) != 0 ||
            page.m_trails.size() != static_cast<std::size_t>(kStrokes))
            std::abort();
        benchmark::DoNotOptimize(page.m_trails.data());
    }
}
BENCHMARK(BM_FetchPageFeature)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return iw::bench::runWithRatio(argc, argv, {"BM_Lz4DecompressAndCopy", "BM_FetchPageFeature",
                                                "fetchPageFeature / LZ4 decompress + memcpy", kTargetRatio});
}
