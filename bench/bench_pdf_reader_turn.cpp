// A page turn of the PDF reader screen, offscreen: from a right-arrow key on the page area to
// the paint of the new page's layer, over 20 pages of a text-and-image PDF shown at the
// tablet's render size (the screen 1404 x 1872, so an A4 page renders 1872 high); the 200 ms
// debounce of the turn is taken out on the fake clock. Baseline in the same run: `mutool draw`
// of the same 20 pages at the same resolution in one run, its time per page (the process start
// shared out). The whole process (and so mutool, its child) runs on one core; the repetitions
// of both run interleaved and each side's fastest counts. Target <= 1.5x; the turn's split is
// printed as counters: render, links and line boxes, mark picture, paint.

#include "reader_screen_fixture.h"

#include "document/doc/utils/drawing_on_image_page.h"
#include "note_fixture/picture_notes.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using namespace iw;
using namespace iw::document;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 20;
constexpr double kTarget = 1.5;
constexpr int kRepetitions = 7;
constexpr double kZoom = 1872.0 / 842;  // an A4 page at the tablet's render height
const QSize kWindow(1500, 2000);

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Tells when the last paint of a page layer began and ended, and of which.
class PaintTimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool paint = event->type() == QEvent::Paint && qobject_cast<DrawingOnImagePage*>(receiver);
        const Clock::time_point began = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        if (paint) {
            painted = receiver;
            paintBegan = began;
            paintedAt = Clock::now();
        }
        return handled;
    }
    const QObject* painted = nullptr;
    Clock::time_point paintBegan, paintedAt;
};

QString writeTextAndImagePdf(const QString& path) {
    iw::test::PdfBuilder pdf;
    for (int page = 0; page < kPages; ++page) {
        pdf.page(595, 842);
        for (int line = 0; line < 30; ++line)
            pdf.textLine(60, 780 - line * 14, 11, "Line " + std::to_string(line + 1) + " of page " + std::to_string(page + 1) +
                                                      ": the quick brown fox jumps over the lazy dog.");
        pdf.image({60, 80, 535, 340}, 640, 360);
    }
    pdf.write(path.toStdString());
    return path;
}

// The reader screen's world of the screen tests, on a document of its own with a mark.
class ReaderWorld : public iw::document::test::ReaderScreenTest {
public:
    ReaderWorld() {
        SetUp();
        pdf = writeTextAndImagePdf(file("turn.pdf"));
        iw::test::writeMarkNote(std::filesystem::path((pdf + QStringLiteral(".mark")).toStdString()));
        openScreen(pdf, 0, kWindow);
        reader().setPageRenderer([this](int page, double zoom) -> QCoro::Task<QImage> {
            renderStarted = Clock::now();
            QImage image = co_await PDFProvider::instance().getPagePixmap(page, zoom);
            renderEnded = Clock::now();
            co_return image;
        });
        PDFProvider::observeCalls([this](std::string_view operation) { told(operation); });
        NoteData::observeCalls([this](std::string_view operation) { told(operation); });
    }
    ~ReaderWorld() override {
        PDFProvider::observeCalls({});
        NoteData::observeCalls({});
        TearDown();
    }
    void TestBody() override {}

    struct Split {
        double total = 0, render = 0, linksAndLines = 0, mark = 0, paint = 0;
    };

    // One turn to the next page (back to the first after the last).
    Split turn() {
        auto& app = *static_cast<PaintTimingApplication*>(QCoreApplication::instance());
        const bool wrap = reader().currentPage() == kPages - 1;
        if (wrap) {
            reader().setCurrentPage(0);
            iw::test::runTask(reader().loadPage());
            waitPainted(app, Clock::now());
        }
        markChecked.reset();
        linesStarted.reset();
        const Clock::time_point started = Clock::now();
        key(QEvent::KeyPress, Qt::Key_Right);
        key(QEvent::KeyRelease, Qt::Key_Right);
        advance(200);
        waitPainted(app, started);
        // The load ends in the turn of the event loop before the paint.
        const Clock::time_point loaded = app.paintBegan;
        Split split;
        split.total = msBetween(started, app.paintedAt);
        split.render = msBetween(renderStarted, renderEnded);
        const Clock::time_point lines = linesStarted.value_or(loaded);
        split.linksAndLines = msBetween(started, renderStarted) + msBetween(lines, loaded);
        split.mark = markChecked ? msBetween(*markChecked, lines) : 0;
        split.paint = msBetween(loaded, app.paintedAt);
        waitLoaded();
        return split;
    }

    QString pdf;

private:
    void told(std::string_view operation) {
        if (operation == "checkMarkPageEmpty" && !markChecked) markChecked = Clock::now();
        if (operation == "getStextPage" && !linesStarted) linesStarted = Clock::now();
    }
    // Until the page's layer of now has painted since the time.
    void waitPainted(const PaintTimingApplication& app, Clock::time_point since) {
        for (int round = 0; round < 10000; ++round) {
            if (app.painted == area().pageLayer() && app.paintedAt > since) return;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        std::abort();
    }

    Clock::time_point renderStarted, renderEnded;
    std::optional<Clock::time_point> markChecked, linesStarted;
};

// Made after the application and ended before it.
std::unique_ptr<ReaderWorld> shared;
ReaderWorld& world() { return *shared; }

void BM_MutoolDraw(benchmark::State& state) {
    const QString pdf = world().pdf;
    const QString out = QFileInfo(pdf).absolutePath() + QStringLiteral("/p%d.pnm");
    for (auto _ : state) {
        const Clock::time_point started = Clock::now();
        QProcess mutool;
        mutool.start(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                                               QString::number(72 * kZoom, 'f', 4), QStringLiteral("-o"), out, pdf,
                                               QStringLiteral("1-%1").arg(kPages)});
        if (!mutool.waitForFinished(120000) || mutool.exitCode() != 0) {
            state.SkipWithError("mutool draw failed");
            return;
        }
        state.SetIterationTime(msBetween(started, Clock::now()) / 1000 / kPages);
    }
}
BENCHMARK(BM_MutoolDraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(kRepetitions);

void BM_ReaderTurn(benchmark::State& state) {
    ReaderWorld& w = world();
    ReaderWorld::Split sum;
    int turns = 0;
    for (auto _ : state) {
        double timed = 0;
        for (int k = 0; k < kPages; ++k) {
            const ReaderWorld::Split split = w.turn();
            timed += split.total;
            sum.render += split.render;
            sum.linksAndLines += split.linksAndLines;
            sum.mark += split.mark;
            sum.paint += split.paint;
            ++turns;
        }
        state.SetIterationTime(timed / 1000 / kPages);
    }
    state.counters["render_ms"] = sum.render / turns;
    state.counters["links_lines_ms"] = sum.linksAndLines / turns;
    state.counters["mark_ms"] = sum.mark / turns;
    state.counters["paint_ms"] = sum.paint / turns;
}
BENCHMARK(BM_ReaderTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    // One core for the reader's threads and for mutool alike.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PaintTimingApplication app(argc, argv);
    // The engine's debug lines are part of each call; the run's report is not.
    if (!std::freopen("/dev/null", "w", stderr)) return 2;
    shared = std::make_unique<ReaderWorld>();
    const std::string suffix = "/iterations:1/repeats:" + std::to_string(kRepetitions) + "/manual_time";
    const int result = iw::bench::runInterleavedWithRatios(
        argc, argv, {{"BM_MutoolDraw" + suffix, "BM_ReaderTurn" + suffix, "page turn to paint / mutool draw of a page", kTarget}});
    shared.reset();
    return result;
}
