// The link check over a tree of 2,000 notes in 500 folders (depth 4) below the notes root, with
// the link's stored folder missing. The listing order of a folder is the file system's, so the
// note met last cannot be chosen; the check asks for a file id one note holds and, as the worst
// case of it being met last, for one no note holds (every note read, every folder listed). Baseline in the same run: reading the file id of each of the 2,000 notes once in a
// flat loop, through the same repository. Target: check <= 1.5x the loop (each note's file id
// is read at most once per check, and the tree is listed once and walked in one pass).

#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/domain/usecases/check_link_usecase.h>

#include "wrapped_note_data_source.h"

#include <native_library/thread_library.h>
#include <note_fixture/navigation_notes.h>
#include <test_support/run_task.h>

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <filesystem>

namespace {

using namespace iw;
using namespace iw::note;

constexpr int kNotes = 2000;
constexpr double kTarget = 1.5;
const std::string kTargetId = "FTARGET";

struct Tree {
    Tree() {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        root = folder.filePath(QStringLiteral("notes"));
        // 4 + 20 + 100 + 376 folders: four levels, 500 in all.
        std::vector<std::filesystem::path> folders;
        const std::filesystem::path base(root.toStdString());
        std::vector<std::filesystem::path> level{base};
        const int widths[] = {4, 5, 5, 4};
        for (int depth = 0; depth < 4; ++depth) {
            std::vector<std::filesystem::path> next;
            for (const auto& parent : level)
                for (int i = 0; i < widths[depth] && folders.size() < 500; ++i) {
                    next.push_back(parent / ("f" + std::to_string(depth) + "_" + std::to_string(i)));
                    folders.push_back(next.back());
                }
            level = next;
        }
        for (const auto& made : folders) std::filesystem::create_directories(made);
        for (int n = 0; n < kNotes; ++n) {
            const std::filesystem::path file = folders[n % folders.size()] / ("n" + std::to_string(n) + ".note");
            const std::string id = n == kNotes - 1 ? kTargetId : "F" + std::to_string(n);
            test::writeSimpleNote(file, "IW_FILE_VER_20260016", {{"FILE_ID", id}}, {{{"PAGEID", "P1"}}});
            notes.append(QString::fromStdString(file.string()));
        }
        Global::setNoteRootDir(root);
        DependencyRegistry::instance().put(std::make_shared<NotePageCache>());
        library = LibraryNoteDataSource::create();
        test::runTask(library->started());
        source = std::make_shared<fakes::WrappedNoteDataSource>(library);
        repository = std::make_shared<NoteRepositoryImpl>(source);
    }
    QTemporaryDir folder;
    QString root;
    QStringList notes;
    std::shared_ptr<LibraryNoteDataSource> library;
    std::shared_ptr<fakes::WrappedNoteDataSource> source;
    std::shared_ptr<NoteRepositoryImpl> repository;
};

Tree& tree() {
    static Tree shared;
    return shared;
}

QCoro::Task<int> readEach(NoteRepository& repository, QStringList notes) {
    int matches = 0;
    for (const QString& note : notes) {
        QCoro::Task<QString> reading = repository.fetchNoteFileId(note);
        if (co_await std::move(reading) == QString::fromStdString(kTargetId)) ++matches;
    }
    co_return matches;
}

void BM_FlatFileIdReads(benchmark::State& state) {
    Tree& t = tree();
    for (auto _ : state) benchmark::DoNotOptimize(test::runTask(readEach(*t.repository, t.notes)));
}
BENCHMARK(BM_FlatFileIdReads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void checkEachIteration(benchmark::State& state, const std::string& fileId, bool held) {
    Tree& t = tree();
    int reads = 0;
    for (auto _ : state) {
        t.source->fileIdReads.clear();
        CheckLinkParams params;
        params.filePath = QStringLiteral("/storage/emulated/0/Note/gone/x.note");
        params.fileId = QString::fromStdString(fileId);
        params.pageId = QStringLiteral("none");
        const note::Result<CheckLinkResponse> found = test::runTask(CheckLinkUseCase(t.repository).call(params));
        if (found.isValue() != held) state.SkipWithError("the check did not answer as the tree holds");
        reads = 0;
        for (const int count : t.source->fileIdReads) reads = std::max(reads, count);
    }
    state.counters["most_reads_of_one_note"] = reads;
}

void BM_CheckLinkSearch(benchmark::State& state) { checkEachIteration(state, kTargetId, true); }
BENCHMARK(BM_CheckLinkSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void BM_CheckLinkSearchEverything(benchmark::State& state) { checkEachIteration(state, "FNOWHERE", false); }
BENCHMARK(BM_CheckLinkSearchEverything)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    (void)tree();  // made before any timing
    return bench::runInterleavedWithRatios(
        argc, argv,
        {{"BM_FlatFileIdReads/iterations:1/repeats:5/real_time", "BM_CheckLinkSearchEverything/iterations:1/repeats:5/real_time",
          "link check reading all 2,000 notes / flat file-id reads", kTarget},
         {"BM_FlatFileIdReads/iterations:1/repeats:5/real_time", "BM_CheckLinkSearch/iterations:1/repeats:5/real_time",
          "link check finding the one holder / flat file-id reads", kTarget}},
        {{"BM_CheckLinkSearchEverything/iterations:1/repeats:5/real_time", "most_reads_of_one_note",
          "file-id reads of one note", 1.0}});
}
