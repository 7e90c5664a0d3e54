// The PDF export of a 50-page note with handwritten layers (1404 x 1872) through the built note
// library and PDF engine, against the export's own render step alone: the same 50 pages rendered
// into PNG files through the same repository. The whole process runs pinned to one core, so the
// export's worker gains nothing from a second one. Target: export <= 2x the renders. The export's
// split is reported per run: render, decode and write (the PNGs made into batch PDFs on the
// worker, with the orientation reads), merge and save (the PDF engine's calls).

#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/data/repositories/pdf_repository_imp.h>
#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/domain/usecases/export_pdf_usecase.h>

#include "wrapped_note_data_source.h"

#include <native_library/thread_library.h>
#include <note_fixture/paged_note.h>
#include <test_support/run_task.h>

#include "support/one_core.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using namespace iw;
using namespace iw::note;
using Clock = std::chrono::steady_clock;

// Times a complete PDF export and a plain loop of page renders over the same note and repository,
// and splits the export's time into its parts. Both benchmarks render through one timing data
// source, and the export also goes through a timing wrapper around the PDF engine. Each wrapper
// adds to a public total that the export benchmark zeroes before a run and reads after it; what
// neither total covers is reported as decode and write. Pinning, environment, application and
// fixture are set up in that order before the first measurement.
constexpr int kPages = 50;
constexpr double kTarget = 2.0;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The library's source with the time of its page renders added up.
class TimedRenders : public fakes::WrappedNoteDataSource {
public:
    using WrappedNoteDataSource::WrappedNoteDataSource;
    // The time runs from the call until the awaited answer is back, waiting included. Totals are
    // sums of such spans, so renders that overlapped would be counted more than once.
    QCoro::Task<bool> generateThumbnails(QString path, int page, QString png, int width, int height) override {
        const Clock::time_point start = Clock::now();
        QCoro::Task<bool> rendering = WrappedNoteDataSource::generateThumbnails(path, page, png, width, height);
        const bool written = co_await std::move(rendering);
        renderMs += msSince(start);
        co_return written;
    }
    // The plain render benchmark adds to this as well, so it has to be zeroed before each export.
    double renderMs = 0.0;
};

// The PDF engine with the time of its calls added up.
class TimedPdf : public PdfRepository {
public:
    explicit TimedPdf(std::shared_ptr<PdfRepository> inner) : inner_(std::move(inner)) {}
    bool createPDFDocument() override { return timed([&] { return inner_->createPDFDocument(); }); }
    bool mergPDF(const QString& path) override { return timed([&] { return inner_->mergPDF(path); }); }
    bool createPdfLink(int page, const QRectF& rect, int destPage, const QString& uri) override {
        return timed([&] { return inner_->createPdfLink(page, rect, destPage, uri); });
    }
    bool save(const QString& path) override { return timed([&] { return inner_->save(path); }); }
    // timed() needs a call that returns bool, so the lambda returns a true that is then dropped.
    void clearCache() override {
        timed([&] {
            inner_->clearCache();
            return true;
        });
    }
    double engineMs = 0.0;

private:
    // Runs the call on the caller's thread, adds its wall time to engineMs whether it succeeded or
    // not, and passes its result on.
    template <class Call>
    bool timed(Call call) {
        const Clock::time_point start = Clock::now();
        const bool done = call();
        engineMs += msSince(start);
        return done;
    }
    std::shared_ptr<PdfRepository> inner_;
};

// Built once and shared by both benchmarks, so they read the same note file and go through the
// same repository.
struct Setup {
    Setup() {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        test::PagedNotePlan plan;
        plan.pages.resize(kPages);
        for (test::PagedNotePage& page : plan.pages) {
            // Gives every page more to decode than a bare main layer.
            page.extraLayers = 2;
            page.strokes = 4;
        }
        note = folder.filePath(QStringLiteral("fifty.note"));
        test::buildPagedNote(plan).file.writeFile(note.toStdString());
        Global::setNoteRootDir(folder.path());
        DependencyRegistry::instance().put(std::make_shared<NotePageCache>());
        library = LibraryNoteDataSource::create();
        // Blocks until the library has started, before any source or repository uses it.
        test::runTask(library->started());
        source = std::make_shared<TimedRenders>(library);
        repository = std::make_shared<NoteRepositoryImpl>(source);
        // One engine instance serves all five repetitions of the export.
        pdf = std::make_shared<TimedPdf>(std::make_shared<PdfRepositoryImp>(std::make_shared<PdfDataSource>(pdf_engine::newPdfInst())));
        // Page numbers start at 1, as in renderEach.
        for (int page = 1; page <= kPages; ++page) pages.append(page);
    }
    QTemporaryDir folder;
    QString note;
    QList<int> pages;
    std::shared_ptr<LibraryNoteDataSource> library;
    std::shared_ptr<TimedRenders> source;
    std::shared_ptr<NoteRepositoryImpl> repository;
    std::shared_ptr<TimedPdf> pdf;
};

Setup& setup() {
    static Setup shared;
    return shared;
}

// The strings are taken by value so the coroutine frame owns them across suspensions; the
// repository is only referenced and must outlive the task.
QCoro::Task<bool> renderEach(NoteRepository& repository, QString note, QString folder) {
    bool all = true;
    for (int page = 1; page <= kPages; ++page) {
        QCoro::Task<bool> rendering = repository.generateThumbnails(note, page, folder + QStringLiteral("/p%1.png").arg(page),
                                                                    test::kPagedNoteWidth, test::kPagedNoteHeight);
        // The await stands left of the &&, so later pages are still rendered after one has failed.
        // With the operands swapped, a failure would skip the rest and make the baseline look
        // faster.
        all = co_await std::move(rendering) && all;
    }
    co_return all;
}

void BM_RenderPagesToPng(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh folder for each run, so PNGs are created and never overwritten; making it is not
        // timed.
        QTemporaryDir out(s.folder.filePath(QStringLiteral("pngs-XXXXXX")));
        state.ResumeTiming();
        if (!test::runTask(renderEach(*s.repository, s.note, out.path()))) state.SkipWithError("a page was not rendered");
    }
}
BENCHMARK(BM_RenderPagesToPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void BM_ExportPdf(benchmark::State& state) {
    Setup& s = setup();
    ExportPDFUseCase useCase(s.pdf, s.repository);
    const QString output = s.folder.filePath(QStringLiteral("fifty.pdf"));
    // Declared outside the loop because the split below needs it; with one iteration per
    // repetition it holds that run's time.
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the PDF of the previous repetition, so each export starts without an output
        // file. On the first run there is nothing to remove.
        QFile::remove(output);
        s.source->renderMs = 0.0;
        s.pdf->engineMs = 0.0;
        // Built anew for each iteration because the call below moves from it.
        ExportPDFParams params;
        params.pdfPath = output;
        params.notePath = s.note;
        params.pageList = s.pages;
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        const note::Result<QString> written = test::runTask(useCase.call(std::move(params)));
        total = msSince(start);
        if (written.isFailure()) state.SkipWithError(written.failureRef().message().toStdString().c_str());
    }
    state.counters["render_ms"] = s.source->renderMs;
    // The remainder: a total of 3000 ms with 1800 ms of renders and 200 ms in the engine gives
    // 1000 ms. Any other work of the use case lands here too.
    state.counters["decode_write_ms"] = total - s.source->renderMs - s.pdf->engineMs;
    state.counters["merge_save_ms"] = s.pdf->engineMs;
    std::printf("export split: render %.0f ms, decode and write %.0f ms, merge and save %.0f ms (of %.0f ms)\n",
                s.source->renderMs, total - s.source->renderMs - s.pdf->engineMs, s.pdf->engineMs, total);
}
// Main finds this run by a name that contains the iteration and repetition counts, so those
// strings must follow a change here.
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // Comes first because on Linux a new thread inherits the affinity of the thread that creates
    // it.
    iw::bench::pinToOneCore();
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());  // the export's temporary folders go below the cache
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    (void)setup();  // made before any timing
    // Runs the repetitions of the two benchmarks interleaved, so a slow spell of the machine is
    // less likely to hit just one side.
    return bench::runInterleavedWithRatios(argc, argv,
                                           {{"BM_RenderPagesToPng/iterations:1/repeats:5/real_time",
                                             "BM_ExportPdf/iterations:1/repeats:5/real_time",
                                             "PDF export of 50 pages / their renders into PNG files, one core", kTarget}});
}
