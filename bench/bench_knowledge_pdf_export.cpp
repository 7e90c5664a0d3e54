// The knowledge PDF of 1,000 entries (contents of 200 to 2,000 characters, Latin with some Han;
// one entry in ten with a handwritten comment whose picture is already rendered and its inked
// band kept by an earlier export) through exportMultiplePdf, against `mutool convert -F pdf
// -W 1404 -H 1872 -S 34` of an XHTML file with the same texts, the same cropped pictures and the
// same font files by @font-face (the process start included). The whole process, and so the
// mutool child, runs pinned to one core. Target: the export at most 2x the conversion. The
// export's steps are printed apart: pictures, layout, writing and the Producer.

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/image_util.h"
#include "knowledge_base/core/utils/mark_util.h"
#include "knowledge_base/core/utils/pdf_export.h"
#include "knowledge_base/core/utils/pdf_fonts.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/translation.h"
#include "native_library/thread_library.h"
#include "note_fixture/picture_notes.h"
#include "test_support/run_task.h"

#include "support/font_face_file.h"
#include "support/one_core.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

namespace {

using namespace iw;
using namespace iw::knowledge_base;
using iw::test::runTask;

constexpr int kEntries = 1000;
constexpr double kTarget = 2.0;
const QString kTitle = QStringLiteral("Reading notes");

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "bench_knowledge_pdf_export: %s\n", what);
    std::abort();
}

// 200 to 2,000 characters, one piece in six Han.
QString contentOf(std::mt19937& random) {
    static const QString latin = QStringLiteral("The reader marks a passage about the river and the old mill, then reads on. ");
    static const QString han = QStringLiteral("春天来了，公园里的花都开了。");
    const int length = std::uniform_int_distribution<int>(200, 2000)(random);
    QString text;
    while (text.size() < length) text += random() % 6 == 0 ? han : latin;
    text.truncate(length);
    return text;
}

struct Setup {
    QString folder;
    QList<db::KnowledgeData> entries;
    std::map<int, QString> pictures;  // entry index → its cropped picture's file, for the XHTML
};

// The entries, their marks written and rendered once, and the cropped pictures saved beside.
Setup makeEntries(const QString& folder) {
    Setup setup{folder, {}, {}};
    std::mt19937 random(11);
    const QString markFolder = file_util::getKnowledgeMarkTempPath();
    QDir().mkpath(markFolder);
    for (int i = 0; i < kEntries; ++i) {
        db::KnowledgeData entry;
        entry.id = i + 1;
        entry.content = contentOf(random);
        entry.creationTime = entry.lastModifiedTime = TimePoint(std::chrono::milliseconds(1700000000000LL + i));
        if (i % 10 == 3) {
            entry.sourceType = 4;
            entry.commentHandwriteName = QStringLiteral("hand-%1.mark").arg(i);
            const QString mark = markFolder + u'/' + *entry.commentHandwriteName;
            iw::test::writeMarkNote(mark.toStdString());
            const std::optional<QString> rendered = runTask(MarkUtil::loadMark(mark, QString()));
            if (!rendered) broken("a mark was not rendered");
            const QString cropped = QDir(folder).filePath(QStringLiteral("picture-%1.png").arg(i));
            if (!cropImage(QImage(*rendered)).save(cropped, "PNG")) broken("cannot save a picture");
            setup.pictures.emplace(i, cropped);
        } else {
            entry.sourceType = 1;
            entry.sourcePath = QStringLiteral("Document/book %1.pdf").arg(i % 40);
            entry.sourcePage = QString::number(i % 300);
            entry.metadata = QStringLiteral(R"({"author":"Author %1"})").arg(i % 30);
        }
        if (i % 3 == 0) entry.commentStr = QStringLiteral("A comment on entry %1, 批注").arg(i);
        setup.entries.append(entry);
    }
    return setup;
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// The face the export draws in, from its installed file, as a font file beside the XHTML page
// (mutool looks a stylesheet's addresses up in the page's folder and reads no collections).
QString fontBeside(const QString& folder, const PdfFontFile& font, const QString& name) {
    QFile installed(QString::fromLatin1(font.path));
    if (!installed.open(QIODevice::ReadOnly)) broken("a font file is missing");
    const std::optional<QByteArray> face = iw::bench::fontFace(installed.readAll(), QString::fromLatin1(font.family));
    QFile file(QDir(folder).filePath(name));
    if (!face || !file.open(QIODevice::WriteOnly) || file.write(*face) < 0) broken("cannot write a font file");
    return name;
}

// The same texts, pictures and fonts as an XHTML page for mutool's layout.
void writeXhtml(const Setup& setup, const QString& path) {
    const QString regular = fontBeside(setup.folder, kPdfFontFiles[0], QStringLiteral("regular.otf"));
    const QString bold = fontBeside(setup.folder, kPdfFontFiles[1], QStringLiteral("bold.otf"));
    QString page = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><style>\n"
                       "@font-face { font-family: Noto; src: url(\"%1\"); }\n"
                       "@font-face { font-family: Noto; font-weight: bold; src: url(\"%2\"); }\n"
                       "@page { margin: 80pt; }\n"
                       "body { font-family: Noto; margin: 0; }\n"
                       "h1 { font-size: 48pt; font-weight: normal; text-align: center; margin: 0 0 20pt 0; }\n"
                       ".small { font-size: 26pt; margin: 0 0 25pt 0; }\n"
                       ".content { font-size: 34pt; text-align: justify; margin: 0 0 57pt 0; }\n"
                       ".label { font-size: 32pt; font-weight: bold; color: #9e9e9e; margin: 0 0 25pt 0; }\n"
                       ".comment { font-size: 28pt; text-align: justify; margin: 0 0 39pt 0; }\n"
                       ".picture { text-align: center; margin: 0 0 52pt 0; }\n"
                       "hr { border: 0; border-top: 1pt solid #9e9e9e; margin: 8pt 0 64pt 0; }\n"
                       "</style></head><body>\n<h1>%3</h1><hr/>\n")
                       .arg(regular, bold, escaped(kTitle));
    const QString author = iw::tr(QStringLiteral("digest_knowledge_label_author"));
    for (qsizetype i = 0; i < setup.entries.size(); ++i) {
        const db::KnowledgeData& entry = setup.entries[i];
        if (entry.sourceType == 1) {
            const std::optional<std::int64_t> pageIndex = KnowledgeExtension::parsePage(entry);
            const QString pageText = KnowledegStrings::pageNumber(QString::number(pageIndex.value_or(0) + 1));
            page += QStringLiteral("<p class=\"small\">%1 - %2</p>").arg(escaped(QFileInfo(*entry.sourcePath).fileName()), escaped(pageText));
            page += QStringLiteral("<p class=\"small\">%1</p>").arg(escaped(author + KnowledgeExtension::author(entry).value_or(QString())));
        } else {
            page += QStringLiteral("<p class=\"small\">%1</p>").arg(escaped(iw::tr(QStringLiteral("digest_source_type_created_by_me"))));
        }
        page += QStringLiteral("<p class=\"content\">%1</p>\n").arg(escaped(entry.content));
        const QString comment = entry.commentStr.value_or(QString());
        const auto picture = setup.pictures.find(int(i));
        if (!comment.isEmpty() || picture != setup.pictures.end()) {
            page += QStringLiteral("<p class=\"label\">%1</p>").arg(escaped(KnowledegStrings::annotation()));
            if (!comment.isEmpty()) page += QStringLiteral("<p class=\"comment\">%1</p>").arg(escaped(comment));
            if (picture != setup.pictures.end())
                page += QStringLiteral("<div class=\"picture\"><img style=\"width: 1000pt\" src=\"%1\"/></div>")
                            .arg(QFileInfo(picture->second).fileName());
        }
        page += QStringLiteral("<hr/>\n");
    }
    page += QStringLiteral("</body></html>\n");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) broken("cannot write the XHTML file");
}

const Setup* gSetup = nullptr;

void BM_MutoolConvert(benchmark::State& state) {
    for (auto _ : state) {
        QProcess mutool;
        mutool.setWorkingDirectory(gSetup->folder);
        mutool.start(QStringLiteral("mutool"), {QStringLiteral("convert"), QStringLiteral("-F"), QStringLiteral("pdf"), QStringLiteral("-W"),
                                                QStringLiteral("1404"), QStringLiteral("-H"), QStringLiteral("1872"), QStringLiteral("-S"),
                                                QStringLiteral("34"), QStringLiteral("-o"), QStringLiteral("base.pdf"),
                                                QStringLiteral("entries.xhtml")});
        if (!mutool.waitForFinished(600000) || mutool.exitCode() != 0) state.SkipWithError("mutool convert failed");
    }
}
BENCHMARK(BM_MutoolConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_ExportMultiplePdf(benchmark::State& state) {
    const QString output = QDir(gSetup->folder).filePath(QStringLiteral("export.pdf"));
    std::map<std::string, double> steps;
    PdfExporter::observeSteps([&steps](const char* step, double ms) { steps[step] = ms; });
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(output);
        state.ResumeTiming();
        runTask(PdfExporter::exportMultiplePdf(gSetup->entries, output, QDir(gSetup->folder).filePath(QStringLiteral("support")), kTitle));
        state.PauseTiming();
        if (QFileInfo(output).size() == 0) state.SkipWithError("the export wrote nothing");
        for (const auto& [step, ms] : steps) state.counters[step + "_ms"] = ms;
        state.ResumeTiming();
    }
    PdfExporter::observeSteps({});
}
BENCHMARK(BM_ExportMultiplePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    iw::bench::pinToOneCore();
    // Every folder of the run lies below the working folder and goes with it.
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_knowledge_pdf_export_data-XXXXXX"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) setenv(variable, qPrintable(data.path()), 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    auto auth = std::make_shared<AuthService>(data.path());
    runTask(auth->init());
    DependencyRegistry::instance().put(auth);

    const Setup setup = makeEntries(data.path());
    writeXhtml(setup, QDir(data.path()).filePath(QStringLiteral("entries.xhtml")));
    gSetup = &setup;
    // As in the application after its first export, the fonts are read and registered once per
    // process and each rendered picture's inked band is kept beside it: an export of the entries
    // with pictures, not timed (its time is printed).
    QList<db::KnowledgeData> withPictures;
    for (const auto& [index, picture] : setup.pictures) withPictures.append(setup.entries[index]);
    QElapsedTimer first;
    first.start();
    runTask(PdfExporter::exportMultiplePdf(withPictures, QDir(data.path()).filePath(QStringLiteral("warm.pdf")),
                                           QDir(data.path()).filePath(QStringLiteral("support")), kTitle));
    std::printf("first export of the %zu entries with pictures (fonts read, bands cut and kept): %lld ms\n", setup.pictures.size(),
                first.elapsed());
    const int result = iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{"BM_MutoolConvert/iterations:1/repeats:3/real_time", "BM_ExportMultiplePdf/iterations:1/repeats:3/real_time",
          "knowledge PDF of 1,000 entries / mutool convert of the same XHTML, one core", kTarget}});
    runTask(auth->userBox().lastSave().wait());
    DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
    return result;
}
