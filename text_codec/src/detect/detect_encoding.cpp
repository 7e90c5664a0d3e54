// detect_encoding_only: uchardet names the charset over a bounded sample of the byte list
// (detection_sample.h); ICU's detector, run over the same sample, rates that guess and names its
// language, since uchardet gives neither a confidence nor a language.

#include "detect/detection_sample.h"
#include "messages.h"
#include "operations.h"

#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace text_codec::operations {
namespace {

// Folds only A to Z, so the result does not depend on the locale; names of different length never
// match.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The detectors' names as this library answers them.
std::string mappedName(std::string_view name, std::string_view data) {
    // Both detectors' names pass through this table, so they can be compared with each other
    // afterwards. It is searched first and without regard to case; the names after it are compared
    // exactly.
    constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"GB18030", "GB2312"},          {"BIG5", "Big5"},
        {"UHC", "CP949"},               {"MAC-CYRILLIC", "MacCyrillic"},
        {"WINDOWS-1251", "windows-1251"}, {"ASCII", "ascii"},
    };
    for (const auto& [from, to] : kNames)
        if (equalsIgnoringCase(name, from)) return std::string(to);
    // A bare UTF-16 or UTF-32 gets its byte order from the mark at the start of the sample, which
    // is the start of the data. FE FF makes UTF-16 into UTF-16BE; without that mark the answer is
    // UTF-16LE.
    const bool bigEndianMark = data.size() >= 2 && std::uint8_t(data[0]) == 0xFE && std::uint8_t(data[1]) == 0xFF;
    const bool zeroFirstMark = data.size() >= 4 && data[0] == 0 && data[1] == 0 && std::uint8_t(data[2]) == 0xFE;
    if (name == "UTF-16") return bigEndianMark ? "UTF-16BE" : "UTF-16LE";
    if (name == "UTF-32") return zeroFirstMark ? "UTF-32BE" : "UTF-32LE";
    return std::string(name);
}

// ICU's EUC-KR is taken as UHC, so it becomes CP949 and equals what uchardet's UHC became.
std::string mappedIcuName(std::string_view name, std::string_view data) {
    return mappedName(equalsIgnoringCase(name, "EUC-KR") ? "UHC" : name, data);
}

// The language a charset is written in, for a charset ICU does not recognise.
std::string_view charsetLanguage(std::string_view charset) {
    // The keys are names as mappedName answers them, CP949 rather than UHC for example; an
    // unlisted charset gives an empty view.
    constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
        {"HZ-GB-2312", "Chinese"}, {"GB2312", "Chinese"},     {"Big5", "Chinese"},      {"EUC-TW", "Chinese"},
        {"ISO-2022-CN", "Chinese"}, {"SHIFT_JIS", "Japanese"}, {"EUC-JP", "Japanese"},  {"ISO-2022-JP", "Japanese"},
        {"CP949", "Korean"},       {"EUC-KR", "Korean"},      {"ISO-2022-KR", "Korean"}, {"IBM866", "Russian"},
        {"IBM855", "Russian"},     {"KOI8-R", "Russian"},     {"windows-1251", "Russian"}, {"MacCyrillic", "Russian"},
        {"ISO-8859-5", "Russian"}, {"TIS-620", "Thai"},        {"ISO-8859-7", "Greek"},   {"WINDOWS-1253", "Greek"},
        {"ISO-8859-8", "Hebrew"},  {"WINDOWS-1255", "Hebrew"},
    };
    for (const auto& [name, language] : kLanguages)
        if (equalsIgnoringCase(charset, name)) return language;
    return {};
}

// An empty answer means that uchardet found no charset. Both exceptions leave the operation and
// become a fatal answer of the call.
std::string uchardetCharset(std::string_view data) {
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector) throw std::bad_alloc();
    if (uchardet_handle_data(detector.get(), data.data(), data.size()) != 0)
        throw std::runtime_error("the charset detector refused the data");
    // The detector settles its guess here, so this comes before the name is asked for. The name is
    // copied because it belongs to the detector, which goes away on return.
    uchardet_data_end(detector.get());
    const char* charset = uchardet_get_charset(detector.get());
    return charset == nullptr ? std::string() : std::string(charset);
}

// The 0.5 stands when ICU does not list uchardet's charset among its matches.
struct Rating {
    float confidence = 0.5f;
    std::string language;
};

// Turns a code such as ru into Russian. It answers empty text on a missing code or an ICU failure,
// a name too long for the buffer included, and the caller then keeps the language it had.
std::string englishLanguageName(const char* code) {
    if (code == nullptr || *code == '\0') return {};
    UErrorCode status = U_ZERO_ERROR;
    UChar name[64];
    const std::int32_t length = uloc_getDisplayLanguage(code, "en", name, 64, &status);
    if (U_FAILURE(status) || length <= 0) return {};
    std::string text;
    icu::UnicodeString(name, std::min(length, 63)).toUTF8String(text);
    return text;
}

// ICU's view of the charset uchardet named: its confidence for it (1 when it is ICU's best
// match) and the language of that match.
Rating rateWithIcu(std::string_view charset, std::string_view data) {
    Rating rating;
    rating.language = std::string(charsetLanguage(charset));
    // Pure ASCII data rates 1 whatever ICU says, and the loop below leaves a rating of 1 as it is.
    if (std::all_of(data.begin(), data.end(), [](char c) { return std::uint8_t(c) < 0x80; })) rating.confidence = 1.0f;
    if (data.empty()) return rating;
    // One status runs through the three ICU calls: each does nothing once it holds a failure, so
    // the single check after them is enough.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector*)> detector(ucsdet_open(&status), ucsdet_close);
    ucsdet_setText(detector.get(), data.data(), std::int32_t(std::min<std::size_t>(data.size(), INT32_MAX)), &status);
    std::int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status)) return rating;
    for (std::int32_t i = 0; i < count; ++i) {
        // A fresh status for each match, so that a failure on one does not spoil the next.
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* name = ucsdet_getName(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus) || name == nullptr || !equalsIgnoringCase(mappedIcuName(name, data), charset)) continue;
        const std::int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        // A match further down the list gives its own figure, so 35 becomes 0.35, which may fall
        // below the starting 0.5.
        if (rating.confidence < 1.0f) rating.confidence = i == 0 ? 1.0f : float(confidence) / 100.0f;
        if (std::string language = englishLanguageName(ucsdet_getLanguage(matches[i], &matchStatus)); !language.empty())
            rating.language = std::move(language);
        break;
    }
    return rating;
}

// The fewest digits that read back as the same float: 0.5f gives 0.5 and 1.0f gives 1.
std::string shortestText(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

void printRawResult(const std::string& charset, float confidence, const std::string& language) {
    const std::string line = std::string(messages::kDetectorTag) + " " + std::string(messages::kDetectionLine) + charset +
                             "', confidence=" + shortestText(confidence) + ", language='" + language + "'\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Applied only to the answer: charsetLanguage and the comparison with ICU need the earlier names,
// such as CP949.
std::string renamed(std::string name) {
    if (name == "MacCyrillic") return "x-mac-cyrillic";
    if (name == "CP932") return "windows-31j";
    if (name == "CP949") return "windows-949";
    return name;
}

}  // namespace

Outcome<wire::DetectionRecord> detect_encoding_only(wire::Bytes bytes) {
    const std::string sample =
        detectionSample(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::string_view data(sample);
    const std::string raw = uchardetCharset(data);
    const std::string charset = raw.empty() ? std::string() : mappedName(raw, data);
    const Rating rating = charset.empty() ? Rating{0.0f, {}} : rateWithIcu(charset, data);
    // Printed before the failure return, so a run that finds nothing also leaves its line, with an
    // empty encoding and confidence 0.
    printRawResult(charset, rating.confidence, rating.language);
    if (charset.empty()) return Outcome<wire::DetectionRecord>::failure(std::string(messages::kNothingDetected));
    return wire::DetectionRecord{renamed(charset), rating.confidence, rating.language};
}

}  // namespace text_codec::operations
