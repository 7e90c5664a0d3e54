// Turning the pages of a 20-page book in the EPUB reader's screen (offscreen, the book's mark
// beside it with its pictures cached): each turn timed from the right-arrow key event to the
// paint of the new page, the 200 ms debounce advanced on the fake clock. Baseline in the same
// run: the EPUB library's own getPagePixmap of the same pages on a second instance. The process
// is pinned to one core, so both sides run on it. Target: mean turn <= 1.3 x mean library render.
// The turn's counters: render (the binding's render at the page box's size and its image
// conversion) and paint, in milliseconds a turn.

#include <document/doc/data/epub_provider.h>
#include <document/doc/epub/epub_logic.h>
#include <document/doc/epub/epub_page.h>
#include <document/doc/utils/call_observer.h>
#include <epub_engine/epub_engine.h>
#include <epub_engine_binding/epub_engine_bindings.h>
#include <epub_fixture/epub_builder.h>
#include <lib_base/dependency_registry.h>
#include <native_library/thread_library.h>
#include <note_fixture/picture_notes.h>
#include <test_support/fake_clock.h>
#include <test_support/run_task.h>

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <sched.h>

#include <chrono>

namespace {

using namespace iw;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kPages = 20;
constexpr double kTurnTarget = 1.3;

void waitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer bound(std::chrono::seconds(60));
    while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

struct Book {
    Book() {
        clock.install();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        test::EpubBuilder builder;
        for (int i = 0; i < kPages; ++i)
            builder.chapter("Chapter " + std::to_string(i + 1)).paragraph("Text of chapter " + std::to_string(i + 1));
        path = folder.filePath(QStringLiteral("turn.epub"));
        builder.write(path.toStdString());
        test::writeMarkNote((path + QStringLiteral(".mark")).toStdString());
    }
    test::FakeClock clock;
    QTemporaryDir folder;
    QString path;
};

Book& book() {
    static Book shared;
    return shared;
}

void BM_LibraryRender(benchmark::State& state) {
    EpubEngineBindings& library = EpubEngineBindings::forThread();
    EpubInst* second = library.newEpubInst();
    const QByteArray path = book().path.toUtf8();
    library.loadDocument(second, path.constData());
    for (auto _ : state) {
        const auto started = Clock::now();
        for (int page = 0; page < kPages; ++page) {
            unsigned char* samples = nullptr;
            int width = 0, height = 0, components = 0;
            benchmark::DoNotOptimize(library.getPagePixmap(second, page, &samples, &width, &height, &components));
        }
        state.SetIterationTime(Seconds(Clock::now() - started).count() / kPages);
    }
    library.freeEpubInst(second);
}
BENCHMARK(BM_LibraryRender)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_TurnPage(benchmark::State& state) {
    Book& b = book();
    document::epub::EPubBinding().dependencies();
    auto page = std::make_unique<document::epub::EPubPage>(b.path, 0);
    page->resize(1000, 800);
    page->show();
    document::PagedReaderLogic& reader = page->readerLogic();
    waitUntil([&] { return !reader.isInert() && reader.loadedPage() == 0 && !reader.pageImage().isNull(); });
    Seconds rendering{0};
    // The first page shapes the box and is drawn again at the box's size 200 ms later; from then
    // on the reader renders every page at that size. The timed render below is that render.
    b.clock.advance(document::PagedReaderLogic::kPageTurnDebounce);
    waitUntil([&] { return reader.pageImage().size() == reader.shownSize(); });
    if (reader.pageImage().size() != reader.shownSize()) {
        state.SkipWithError("the page is not rendered at the box's size");
        return;
    }
    reader.setPageRenderer([&rendering, &reader](int shown) -> QCoro::Task<QImage> {
        const auto started = Clock::now();
        QImage image = co_await document::EPUBProvider::instance().getPagePixmapSized(shown, reader.shownSize());
        rendering += Clock::now() - started;
        co_return image;
    });
    // One untimed pass caches every page's links and mark picture, as a reader that has shown them.
    const auto turnTo = [&](int target, Seconds* painting) {
        QKeyEvent right(QEvent::KeyPress, target > reader.currentPage() ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(page.get(), &right);
        b.clock.advance(document::PagedReaderLogic::kPageTurnDebounce);
        // The page is shown once its render and its mark step are done (the mark's one inked page
        // is page 0; the others have no layer).
        waitUntil([&] { return reader.loadedPage() == target && (target != 0 || !reader.markImage().isNull()); });
        QCoreApplication::processEvents();
        const auto painted = Clock::now();
        page->repaint();
        if (painting) *painting += Clock::now() - painted;
    };
    for (int target = 1; target < kPages; ++target) turnTo(target, nullptr);
    for (int target = kPages - 2; target >= 0; --target) turnTo(target, nullptr);
    rendering = Seconds(0);
    Seconds painting{0};
    int turns = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        for (int target = 1; target < kPages; ++target, ++turns) turnTo(target, &painting);
        state.SetIterationTime(Seconds(Clock::now() - started).count() / (kPages - 1));
        for (int target = kPages - 2; target >= 0; --target) turnTo(target, nullptr);
    }
    state.counters["render_ms"] = 1000 * rendering.count() / (2 * turns) ;
    state.counters["paint_ms"] = 1000 * painting.count() / turns;
    page.reset();
    DependencyRegistry::instance().remove<document::epub::EPubLogic>();
}
BENCHMARK(BM_TurnPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // Both sides on one core.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {{"BM_LibraryRender/iterations:3/manual_time", "BM_TurnPage/iterations:2/manual_time",
                                  "mean turn / mean library render of a page", kTurnTarget}});
}
