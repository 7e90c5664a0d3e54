// Turning pages of a 50-page note of one style through TurnPageUseCase on the real library:
// page 1 opened, then 98 turns 1 -> 50 -> 1, each timed from the call to its answer, the
// preloads it plans drained untimed before the next turn. Baseline in the same run: a bare
// render of each page once (its layer images and its built-in style on the library thread).
// The ratio is mean turn / mean bare render, target <= 0.1; renders made inside timed turns
// must be 0 (every turn lands on a preloaded neighbour).

#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/domain/usecases/open_note_usecase.h>
#include <plugin_note/domain/usecases/turn_page_usecase.h>

#include "wrapped_note_data_source.h"

#include <native_library/thread_library.h>
#include <note_ffi/note_ffi.h>
#include <note_fixture/paged_note.h>
#include <test_support/fake_clock.h>
#include <test_support/run_task.h>

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>

// Compares the cost of a page turn with the cost of rendering a page from scratch, both on one
// shared note held by a lazily built fixture. The turns go through the repository to a wrapper
// that counts calls by name, while the bare renders are sent straight to the library thread and
// leave those counts alone. Between timed turns the fixture runs the event loop and moves a fake
// clock, so delayed preloads finish outside the measurement. The application object has to exist
// before the fixture is first used.
Q_DECLARE_METATYPE(std::optional<iw::NoteLibImage>)
Q_DECLARE_METATYPE(std::optional<QList<iw::NoteLibImage>>)

namespace {

using namespace iw;
using namespace iw::note;

constexpr int kPages = 50;
constexpr double kTurnTarget = 0.1;

// The page turns record nothing here: the recent-files write is not what is measured.
class NoRecords : public DBRepository {
public:
    QCoro::Task<std::optional<UpgradedNoteEntity>> getUpgradedNoteBypath(QString) override { co_return std::nullopt; }
    QCoro::Task<> saveFinalNotePage(QString, int) override { co_return; }
};

struct Window {
    Window() {
        // Installed before the cache, library and repository are built, so none of them is
        // constructed under the real clock.
        clock.install();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        test::PagedNotePlan plan;
        plan.pages.resize(kPages);
        note = folder.filePath(QStringLiteral("paged.note"));
        test::buildPagedNote(plan).file.writeFile(note.toStdString());
        // The registered cache is also kept here, because drain() watches its task queue.
        cache = DependencyRegistry::instance().put(std::make_shared<NotePageCache>());
        library = LibraryNoteDataSource::create();
        // Waits for the library to be up, so its start cost cannot fall into the first timed call.
        test::runTask(library->started());
        source = std::make_shared<fakes::WrappedNoteDataSource>(library);
        repository = std::make_shared<NoteRepositoryImpl>(source);
    }
    // Runs the event loop until the preload queue has settled. The first pass finishes what is
    // already queued, moving the clock then makes delayed preloads due, and the second pass runs
    // those.
    void drain() {
        // One limit of 60 seconds covers both passes; when it expires the wait ends without an
        // error.
        const QDeadlineTimer bound(std::chrono::seconds(60));
        for (int pass = 0; pass < 2; ++pass) {
            for (int idle = 0; idle < 3 && !bound.hasExpired();) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                // The queue must look idle three times in a row. Busy after two idle looks sets
                // the count back to 0, so a task that queues another one does not end the wait
                // early.
                idle = cache->taskQueue.isRunning() || cache->taskQueue.size() > 0 ? 0 : idle + 1;
            }
            clock.advance(std::chrono::milliseconds(GetLayerImagesUseCase::preloadDelayMs));
        }
    }
    // A running total since the fixture was made, so callers take the difference of two readings.
    int renders() const { return source->calls.value("getLayerImageList") + source->calls.value("getStyleImage"); }

    test::FakeClock clock;
    QTemporaryDir folder;
    QString note;
    std::shared_ptr<NotePageCache> cache;
    std::shared_ptr<LibraryNoteDataSource> library;
    std::shared_ptr<fakes::WrappedNoteDataSource> source;
    std::shared_ptr<NoteRepositoryImpl> repository;
};

Window& window() {
    static Window shared;
    return shared;
}

void BM_BareRender(benchmark::State& state) {
    Window& w = window();
    const NoteOperation layers = operationOf<&note_ffi::getLayerImageList>(QStringLiteral("getLayerImageList"));
    const NoteOperation style = operationOf<&note_ffi::getStyleBySystem>(QStringLiteral("getStyleBySystem"));
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        for (int page = 1; page <= kPages; ++page) {
            const QVariantList args{QVariant(w.note), page};
            const QVariantList styleArgs{QVariant(w.note), page, 1.0};
            benchmark::DoNotOptimize(test::runTask(IsolateInstance::instance().invokeMethod(layers, args)));
            benchmark::DoNotOptimize(test::runTask(IsolateInstance::instance().invokeMethod(style, styleArgs)));
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        // Manual time is given per page: 2 s for the 50 pages is reported as 40 ms, the same unit
        // of work as the mean turn below.
        state.SetIterationTime(took.count() / kPages);
    }
}
// The iteration count and manual time become part of the reported name, which main looks up;
// change both together.
BENCHMARK(BM_BareRender)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_TurnPage(benchmark::State& state) {
    Window& w = window();
    OpenNoteParams opening;
    opening.notePath = w.note;
    opening.pageNum = 1;
    const note::Result<OpenNoteResponse> opened = test::runTask(OpenNoteUseCase(w.repository).call(opening));
    if (opened.isFailure()) {
        state.SkipWithError("the note did not open");
        return;
    }
    const auto shown = opened.valueRef().layerImageList;
    const auto records = std::make_shared<NoRecords>();
    // Finishes the preloads planned by the opening, so the first turn finds its neighbour ready
    // too.
    w.drain();
    int rendersInTurns = 0;
    int current = 1;
    for (auto _ : state) {
        std::chrono::duration<double> timed{0};
        int turns = 0;
        for (int step = 0; step < 2 * (kPages - 1); ++step) {
            // Steps 0 to 48 go forward from page 1 to 50, steps 49 to 97 go back from 50 to 1.
            const int dest = step < kPages - 1 ? current + 1 : current - 1;
            TurnPageParams params;
            params.notePath = w.note;
            params.destPageNum = dest;
            params.currentPageNum = current;
            params.totalPageNum = kPages;
            params.layerImageList = shown;
            const int before = w.renders();
            const auto started = std::chrono::steady_clock::now();
            const note::Result<TurnPageResponse> turned = test::runTask(TurnPageUseCase(w.repository, records).call(params));
            timed += std::chrono::steady_clock::now() - started;
            // Read before the drain below, so preload renders are not charged to the turn.
            rendersInTurns += w.renders() - before;
            if (turned.isFailure()) state.SkipWithError("a turn failed");
            current = dest;
            ++turns;
            w.drain();
        }
        state.SetIterationTime(timed.count() / turns);
    }
    // A sum over all 98 turns, not a mean, so a single render is enough to miss the limit of 0.
    state.counters["renders_in_turns"] = rendersInTurns;
}
BENCHMARK(BM_TurnPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {{"BM_BareRender/iterations:3/manual_time", "BM_TurnPage/iterations:1/manual_time",
                                  "mean turn / mean bare render of a page", kTurnTarget}},
                                {{"BM_TurnPage/iterations:1/manual_time", "renders_in_turns",
                                  "renders inside timed turns", 0.0}});
}
