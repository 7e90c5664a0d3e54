// The file browser's PDF previews: the whole preview path (open, measure, render page 0 at
// 240 px, PNG, cache write) over 200 generated PDFs (1 to 3 pages; Letter, A4 and landscape;
// text lines and shapes) with the cache empty, against one `mutool run` script doing the same
// in one process over the same files. Both run pinned to one core (the script's process
// inherits the pinning). Target <= 1.3x. Then a second pass served from the cache: <= 5 % of
// the first.

#include "file_explorer/pdf_thumbnail.h"
#include "file_explorer/thumbnail_cache.h"

#include "native_library/thread_library.h"
#include "note_fixture/temp_folder.h"
#include "pdf_fixture/pdf_builder.h"

#include "support/ratio_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sched.h>

namespace {

constexpr int kFiles = 200;
constexpr int kRepetitions = 5;

std::string registered(const char* name) {
    return std::string(name) + "/iterations:1/repeats:" + std::to_string(kRepetitions) + "/real_time";
}

const iw::test::TempFolder& folder() {
    static const iw::test::TempFolder made;  // removed with its files when the program ends
    return made;
}

// The generated PDFs, made once.
const QStringList& pdfs() {
    static const QStringList paths = [] {
        struct Size {
            double width, height;
        };
        const Size sizes[] = {{612, 792}, {595, 842}, {792, 612}};
        QStringList made;
        for (int i = 0; i < kFiles; ++i) {
            const Size size = sizes[i % 3];
            iw::test::PdfBuilder pdf;
            for (int page = 0; page < 1 + i % 3; ++page) {
                pdf.page(size.width, size.height);
                for (int line = 0; line < 30; ++line)
                    pdf.textLine(54, size.height - 60 - 14 * line, 10,
                                 "File " + std::to_string(i) + ", line " + std::to_string(line) + ": the quick brown fox");
                pdf.filledRect({54, 60, size.width / 2, 160}, 0.2, 0.4, 0.8).filledRect({size.width / 2, 200, size.width - 54, 230}, 0.9, 0.3, 0.1);
            }
            const std::string file = folder().file("pdf_" + std::to_string(i) + ".pdf");
            pdf.write(file);
            made << QString::fromStdString(file);
        }
        return made;
    }();
    return paths;
}

// The script of the baseline: the same steps through MuPDF's own JavaScript, one file each
// argument pair (PDF, PNG).
QString mutoolScript() {
    const QString script = QString::fromStdString(folder().file("thumbnails.js"));
    QFile out(script);
    if (!out.open(QIODevice::WriteOnly)) std::abort();
    out.write(
        "for (var i = 0; i < scriptArgs.length; i += 2) {\n"
        "  var doc = new Document(scriptArgs[i]);\n"
        "  var page = doc.loadPage(0);\n"
        "  var b = page.bound();\n"
        "  var z = 240 / (b[2] - b[0]);\n"
        "  page.toPixmap(Scale(z, z), DeviceRGB, false).saveAsPNG(scriptArgs[i + 1]);\n"
        "}\n");
    return script;
}

void clearCache() { QDir(iw::file_explorer::thumbnailFolder()).removeRecursively(); }

void BM_MutoolScript(benchmark::State& state) {
    static const std::string command = [] {
        const QString outputs = QString::fromStdString(folder().file("mutool_out"));
        QDir().mkpath(outputs);
        std::string line = "mutool run '" + mutoolScript().toStdString() + "'";
        for (int i = 0; i < kFiles; ++i)
            line += " '" + pdfs()[i].toStdString() + "' '" + (outputs + QStringLiteral("/%1.png").arg(i)).toStdString() + "'";
        return line + " >/dev/null 2>&1";
    }();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("mutool run failed");
    }
}
BENCHMARK(BM_MutoolScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepetitions);

void BM_PreviewPath(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        state.ResumeTiming();
        for (const QString& pdf : pdfs()) {
            if (!iw::file_explorer::pdfThumbnailFor(pdf)) state.SkipWithError("no preview");
        }
    }
}
BENCHMARK(BM_PreviewPath)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepetitions);

void BM_PreviewFromCache(benchmark::State& state) {
    for (const QString& pdf : pdfs()) iw::file_explorer::pdfThumbnailFor(pdf);
    for (auto _ : state) {
        for (const QString& pdf : pdfs()) benchmark::DoNotOptimize(iw::file_explorer::pdfThumbnailFor(pdf));
    }
}
BENCHMARK(BM_PreviewFromCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    // One core for both sides; the script's process inherits it.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return 2;
    // The cache and the application's log folder in the bench's own folder.
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(folder().file("cache")));
    qputenv("HOME", QByteArray::fromStdString(folder().file("home")));
    QCoreApplication application(argc, argv);
    iw::setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    if (!std::freopen("/dev/null", "w", stderr)) return 2;
    pdfs();
    return iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{registered("BM_MutoolScript"), registered("BM_PreviewPath"),
          "PDF preview path over 200 PDFs / one mutool run script over them", 1.3},
         {registered("BM_PreviewPath"), registered("BM_PreviewFromCache"),
          "second pass from the cache / first pass", 0.05}});
}
