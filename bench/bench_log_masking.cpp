// Masking of a large exchange log line: a 1 MiB JSON response listing 5,000 signed download
// addresses and 1,000 token fields. The baseline is one pass of the address pattern over the
// same text; masking runs seven passes and rewrites every address, and must stay within
// kTargetRatio of it.

#include "lib_base/log_extension.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>

#include <cstdint>
#include <string>

namespace {

constexpr qsizetype kTextSize = 1024 * 1024;
constexpr int kAddresses = 5000;
constexpr int kTokenFields = 1000;
constexpr double kTargetRatio = 15.0;

// Deterministic letters and digits standing in for signatures and tokens.
QString pseudoRandom(std::uint32_t& state, int length) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        text += QLatin1Char(alphabet[(state >> 24) % (sizeof alphabet - 1)]);
    }
    return text;
}

// Every tenth address is an S3 presigned one, the rest object-storage signed ones.
QString signedAddress(std::uint32_t& state, int index) {
    const QString key = QStringLiteral("u/42/f%1.note").arg(index, 5, 10, QLatin1Char('0'));
    if (index % 10 == 9)
        return QStringLiteral("https://notes.s3.amazonaws.com/") + key +
               QStringLiteral("?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIA") + pseudoRandom(state, 16) +
               QStringLiteral("%2F20240305%2Fus-east-1%2Fs3%2Faws4_request&X-Amz-Date=20240305T010000Z") +
               QStringLiteral("&X-Amz-Expires=3600&X-Amz-SignedHeaders=host&X-Amz-Signature=") +
               pseudoRandom(state, 64);
    return QStringLiteral("https://notes.oss-cn-hangzhou.aliyuncs.com/") + key +
           QStringLiteral("?Expires=1709629621&OSSAccessKeyId=LTAI5t") + pseudoRandom(state, 12) +
           QStringLiteral("&Signature=") + pseudoRandom(state, 27) + QStringLiteral("%3D");
}

QString exchangeResponse() {
    std::uint32_t state = 20240305;
    QString json = QStringLiteral(R"({"code":0,"message":"ok","data":{"files":[)");
    for (int i = 0; i < kAddresses; ++i) {
        if (i > 0) json += QLatin1Char(',');
        json += QStringLiteral(R"({"id":"f%1","url":")").arg(i, 5, 10, QLatin1Char('0'));
        json += signedAddress(state, i) + QLatin1Char('"');
        if (i % (kAddresses / kTokenFields) == 0)
            json += QStringLiteral(R"(,"token":")") + pseudoRandom(state, 40) + QLatin1Char('"');
        json += QLatin1Char('}');
    }
    const QString tail = QStringLiteral(R"(],"remark":"")}})");
    const qsizetype padding = kTextSize - json.size() - tail.size();
    if (padding < 0) qFatal("the response is larger than %lld characters", static_cast<long long>(kTextSize));
    json += tail.first(tail.size() - 3) + QString(padding, QLatin1Char('x')) + tail.last(3);
    return json;
}

const QString& response() {
    static const QString text = [] {
        QString built = exchangeResponse();
        // Every signature, key id and token must really be masked, or the benchmark measures nothing.
        const qsizetype masks = iw::LogExtension::obfuscateSignature(built).count(QStringLiteral("*****"));
        // Two signing parameters per address (key id or credential, and signature), one per token.
        const qsizetype expected = kAddresses * 2 + kTokenFields;
        if (masks != expected) qFatal("masked %lld values, expected %lld", static_cast<long long>(masks),
                                      static_cast<long long>(expected));
        return built;
    }();
    return text;
}

void BM_AddressMatchBaseline(benchmark::State& state) {
    const QRegularExpression address(QStringLiteral(R"(https?://[^\s"]+)"));
    for (auto _ : state) {
        int found = 0;
        for (auto matches = address.globalMatch(response()); matches.hasNext(); matches.next()) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * response().size());  // ASCII: one byte per character
}
BENCHMARK(BM_AddressMatchBaseline)->Unit(benchmark::kMillisecond);

void BM_ObfuscateSignature(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(iw::LogExtension::obfuscateSignature(response()));
    state.SetBytesProcessed(state.iterations() * response().size());  // ASCII: one byte per character
}
BENCHMARK(BM_ObfuscateSignature)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return iw::bench::runWithRatio(argc, argv, {"BM_AddressMatchBaseline", "BM_ObfuscateSignature", "obfuscateSignature / address-match baseline", kTargetRatio});
}
