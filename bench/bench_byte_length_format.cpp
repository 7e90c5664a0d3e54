// One edit of a name field limited to 150 UTF-8 bytes into which a 1 Mi-character text was
// pasted (ASCII words with Chinese and emoji among them). The baseline is QString::toUtf8 of
// the same text; the formatter measures the whole paste once and finds the cut in one short
// forward pass, and must stay within kTargetRatio of the baseline.

#include "lib_base/ui/byte_length_formatter.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <cstdio>
#include <string>

namespace {

constexpr qsizetype kTextSize = 1024 * 1024;
constexpr qsizetype kLimit = 150;
constexpr double kTargetRatio = 1.0;

const QString& pastedText() {
    static const QString text = [] {
        const QString sentence = QStringLiteral("Meeting notes for the quarterly review 会议记录 😀 follow-up items, ");
        QString built;
        built.reserve(kTextSize);
        while (built.size() + sentence.size() <= kTextSize) built += sentence;
        built += QString(kTextSize - built.size(), QLatin1Char('x'));
        return built;
    }();
    return text;
}

void BM_ToUtf8Baseline(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pastedText().toUtf8());
    state.SetItemsProcessed(state.iterations() * pastedText().size());
}
BENCHMARK(BM_ToUtf8Baseline)->Unit(benchmark::kMicrosecond);

void BM_FormatEditUpdate(benchmark::State& state) {
    const iw::ui::ByteLengthFormatter formatter(kLimit);
    const iw::ui::TextEditValue pasted{pastedText(), pastedText().size(), pastedText().size()};
    const iw::ui::TextEditValue result = formatter.formatEditUpdate({}, pasted);
    if (iw::ui::ByteLengthFormatter::measure(result.text, iw::ui::ByteMeasure::Utf8Bytes) > kLimit || result.text.isEmpty())
        qFatal("the paste was not cut to the limit");
    for (auto _ : state) benchmark::DoNotOptimize(formatter.formatEditUpdate({}, pasted));
    state.SetItemsProcessed(state.iterations() * pastedText().size());
}
BENCHMARK(BM_FormatEditUpdate)->Unit(benchmark::kMicrosecond);

// The formatter's debug line would flood the console, once per iteration.
void dropDebugLines(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(dropDebugLines);
    return iw::bench::runWithRatio(argc, argv, {"BM_ToUtf8Baseline", "BM_FormatEditUpdate", "formatEditUpdate / toUtf8 baseline", kTargetRatio});
}
