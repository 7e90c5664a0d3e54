// What the text import asks of the text codec for a 10 MB GB18030 file of Chinese text: the
// charset of its first 16 KiB detected and all of it decoded through simple::*, serialisation
// and the conversion to QString included. The baseline is a copy of the 10 MB plus ICU's own
// conversion of the same bytes to UTF-8; the import must stay within kTargetRatio of it.
// Detection over the whole file beside uchardet alone is printed without a target.

#include "text_codec_binding/simple.h"
#include "text_codec_binding/text_codec_lib.h"

#include "support/ratio_main.h"
#include "support/text_codec_ready.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kFileSize = 10 * 1024 * 1024;
constexpr qsizetype kDetectedPrefix = 16384;
constexpr double kTargetRatio = 3.0;

// A paragraph of ordinary Chinese prose, converted to GB18030 by ICU and repeated to 10 MB.
QByteArray chineseText() {
    const char* paragraph = reinterpret_cast<const char*>(
        u8"春天来了，公园里的花都开了。孩子们在草地上奔跑，老人们坐在长椅上晒太阳，聊着家常。"
        u8"湖面上有几只小船慢慢地划过，远处的山在薄雾中若隐若现。我们沿着小路一直走到湖边，"
        u8"看见许多人在拍照，也有人在画画。这样的日子让人觉得生活很美好，工作的疲劳也一扫而光。\n");
    std::vector<char> encoded(std::strlen(paragraph) * 2);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("GB18030", "UTF-8", encoded.data(), int32_t(encoded.size()), paragraph,
                                        int32_t(std::strlen(paragraph)), &status);
    if (U_FAILURE(status)) std::abort();
    QByteArray text;
    text.reserve(kFileSize + length);
    while (text.size() + length <= kFileSize) text.append(encoded.data(), length);
    return text;
}

const QByteArray& file() {
    static const QByteArray text = chineseText();
    return text;
}

void Baseline_CopyAndIcuConversion(benchmark::State& state) {
    std::vector<char> copy(std::size_t(file().size()));
    std::vector<char> utf8(std::size_t(file().size()) * 2);
    for (auto _ : state) {
        std::memcpy(copy.data(), file().constData(), copy.size());
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_convert("UTF-8", "GB18030", utf8.data(), int32_t(utf8.size()), copy.data(),
                                            int32_t(copy.size()), &status);
        if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_CopyAndIcuConversion)->Unit(benchmark::kMillisecond);

void TextImport_DetectPrefixAndDecode(benchmark::State& state) {
    for (auto _ : state) {
        const auto info = text_codec::simple::detectEncodingOnly(file().first(kDetectedPrefix));
        const QString text = text_codec::simple::decodeWithEncoding(file(), QStringLiteral("GB18030"));
        benchmark::DoNotOptimize(info.encoding.size() + text.size());
    }
}
BENCHMARK(TextImport_DetectPrefixAndDecode)->Unit(benchmark::kMillisecond);

void Detection_WholeFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(text_codec::simple::detectEncodingOnly(file()).confidence);
}
BENCHMARK(Detection_WholeFile)->Unit(benchmark::kMillisecond);

void Detection_UchardetAlone(benchmark::State& state) {
    for (auto _ : state) {
        uchardet_t detector = uchardet_new();
        uchardet_handle_data(detector, file().constData(), std::size_t(file().size()));
        uchardet_data_end(detector);
        benchmark::DoNotOptimize(uchardet_get_charset(detector));
        uchardet_delete(detector);
    }
}
BENCHMARK(Detection_UchardetAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (!iw::bench::textCodecReady()) return 1;
    (void)file();
    return iw::bench::runWithRatio(
        argc, argv,
        {"Baseline_CopyAndIcuConversion", "TextImport_DetectPrefixAndDecode",
         "text import (detect 16 KiB, decode 10 MB) / copy + ICU conversion", kTargetRatio});
}
