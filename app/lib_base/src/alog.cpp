#include "lib_base/alog.h"

#include "core/clock.h"
#include "lib_base/log_extension.h"
#include "lib_base/log_writer.h"
#include "local_time_of.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace iw {

LogMessage::LogMessage(const QVariant& value) { add(logText(value)); }

QString LogMessage::text() const {
    if (const QString* single = singleText()) return *single;
    QString text;
    appendTo(text);
    return text;
}

namespace {

// The number in decimal as QString::number writes it, with no text of its own.
class Decimal {
public:
    Decimal() = default;
    explicit Decimal(qint64 number) {
        quint64 magnitude = number < 0 ? 0 - static_cast<quint64>(number) : static_cast<quint64>(number);
        do {
            digits_[--first_] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0) digits_[--first_] = u'-';
    }
    QStringView view() const { return QStringView(digits_ + first_, kRoom - first_); }

private:
    static constexpr qsizetype kRoom = 20;  // 19 digits and a sign
    char16_t digits_[kRoom];
    qsizetype first_ = kRoom;
};

}  // namespace

void LogMessage::appendTo(QString& out) const {
    // The numbers are written first and the joined size taken, so the text grows once and each
    // piece is copied straight into it.
    Decimal numbers[kMaxPieces];
    qsizetype size = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        if (isText(i)) {
            size += pieces_[i].text.size();
        } else {
            numbers[i] = Decimal(pieces_[i].number);
            size += numbers[i].view().size();
        }
    }
    const qsizetype start = out.size();
    out.resize(start + size);
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + start;
    for (std::size_t i = 0; i < count_; ++i) {
        const QStringView piece = isText(i) ? QStringView(pieces_[i].text) : numbers[i].view();
        std::memcpy(to, piece.utf16(), static_cast<std::size_t>(piece.size()) * sizeof(char16_t));
        to += piece.size();
    }
}

namespace {

// Appends the text, narrowed to one byte a character, at out; false (with out partly written)
// when a character lies outside ASCII. Sixteen and eight characters at a time where SSE2 is there.
bool narrowAscii(char* out, QStringView text) {
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
#if defined(__SSE2__)
    const __m128i outside = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; end - in >= 16; in += 16, out += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        const __m128i wide = _mm_and_si128(_mm_or_si128(low, high), outside);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF) return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
    }
    if (end - in >= 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(eight, outside), _mm_setzero_si128())) != 0xFFFF) return false;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(eight, eight));
        in += 8;
        out += 8;
    }
#endif
    for (; in != end; ++in, ++out) {
        if (*in >= 0x80) return false;
        *out = static_cast<char>(*in);
    }
    return true;
}

}  // namespace

bool LogMessage::appendAsciiTo(std::string& out) const {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < count_; ++i) {
        if (!isText(i)) {
            char digits[20];  // the longest qint64, "-9223372036854775808"
            out.append(digits, std::to_chars(digits, std::end(digits), pieces_[i].number).ptr);
            continue;
        }
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(pieces_[i].text.size()));
        if (!narrowAscii(out.data() + at, pieces_[i].text)) {
            out.resize(start);
            return false;
        }
    }
    return true;
}

QString logText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList pairs;
        for (auto it = map.cbegin(); it != map.cend(); ++it) pairs << it.key() + QStringLiteral(": ") + logText(it.value());
        return QStringLiteral("{") + pairs.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList items;
        for (const QVariant& item : value.toList()) items << logText(item);
        return QStringLiteral("[") + items.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    default:
        return value.toString();
    }
}

namespace {

// The level labels in UTF-8, as the line holds them.
std::string_view levelLabelUtf8(ALogMode mode) {
    switch (mode) {
    case ALogMode::debug: return "💚 DEBUG";
    case ALogMode::info: return "💙 INFO";
    case ALogMode::warning: return "💛 WARNING";
    case ALogMode::error: return "\u2764\uFE0F ERROR";
    }
    return {};
}

// Writes the number (below 10^digits, at most four digits) with exactly `digits` digits, zeros
// in front, and returns the end. Each digit is worked out from the number itself, so the digits
// do not wait for one another.
char* putDigits(char* out, int number, int digits) {
    static constexpr int kPowers[] = {1, 10, 100, 1000};
    for (int i = 0; i < digits; ++i) out[i] = static_cast<char>('0' + number / kPowers[digits - 1 - i] % 10);
    return out + digits;
}

// "yyyy-MM-dd HH:mm:ss.mmm", plus three digits of microseconds when they are not zero, into out
// (room for 26 characters); returns the end.
char* putTimestamp(char* out, const std::tm& local, int micros) {
    out = putDigits(out, local.tm_year + 1900, 4);
    *out++ = '-';
    out = putDigits(out, local.tm_mon + 1, 2);
    *out++ = '-';
    out = putDigits(out, local.tm_mday, 2);
    *out++ = ' ';
    out = putDigits(out, local.tm_hour, 2);
    *out++ = ':';
    out = putDigits(out, local.tm_min, 2);
    *out++ = ':';
    out = putDigits(out, local.tm_sec, 2);
    *out++ = '.';
    out = putDigits(out, micros / 1000, 3);
    if (micros % 1000 != 0) out = putDigits(out, micros % 1000, 3);
    return out;
}

// The local calendar time of the instant and its microseconds within the second.
std::pair<std::tm, int> localTimeAt(TimePoint at) {
    const auto sinceEpoch = at.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    const auto micros = static_cast<int>((sinceEpoch - std::chrono::seconds(seconds)).count());
    return {detail::localTimeOf(seconds), micros};
}

// callSiteName per source file in UTF-8, worked out once per thread: a file's name is a
// constant the compiler placed once.
const std::string& callSiteNameOf(const char* fileName) {
    thread_local std::unordered_map<const char*, std::string> names;
    thread_local std::pair<const char*, const std::string*> last{nullptr, nullptr};  // lines come in runs
    if (fileName == last.first) return *last.second;
    auto found = names.find(fileName);
    if (found == names.end()) found = names.emplace(fileName, callSiteName(fileName).toStdString()).first;
    last = {fileName, &found->second};
    return found->second;
}

// Appends the text in UTF-8 as QString::toUtf8() writes it: a surrogate without its partner
// becomes '?'. Runs of ASCII, most of a log line, go four characters at a time.
void appendUtf8(std::string& out, QStringView text) {
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    const std::size_t start = out.size();
    out.resize(start + 3 * static_cast<std::size_t>(text.size()));  // no character takes more
    char* o = out.data() + start;
    while (in != end) {
        if (end - in >= 4) {
            std::uint64_t four;
            std::memcpy(&four, in, sizeof four);
            if ((four & 0xFF80FF80FF80FF80ull) == 0) {
                o[0] = static_cast<char>(in[0]);
                o[1] = static_cast<char>(in[1]);
                o[2] = static_cast<char>(in[2]);
                o[3] = static_cast<char>(in[3]);
                o += 4;
                in += 4;
                continue;
            }
        }
        const char32_t c = *in++;
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | c >> 6);
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (c < 0xDC00 && in != end && *in >= 0xDC00 && *in <= 0xDFFF) {
                const char32_t point = 0x10000 + ((c - 0xD800) << 10) + (*in++ - 0xDC00);
                *o++ = static_cast<char>(0xF0 | point >> 18);
                *o++ = static_cast<char>(0x80 | (point >> 12 & 0x3F));
                *o++ = static_cast<char>(0x80 | (point >> 6 & 0x3F));
                *o++ = static_cast<char>(0x80 | (point & 0x3F));
            } else {
                *o++ = '?';
            }
        } else {
            *o++ = static_cast<char>(0xE0 | c >> 12);
            *o++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

}  // namespace

QString levelLabel(ALogMode mode) {
    const std::string_view label = levelLabelUtf8(mode);
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

QString callSiteName(const char* fileName) {
    const QString path = QString::fromUtf8(fileName);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return path;
    QString base = path.mid(slash + 1);
    if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot > 0) base.truncate(dot);
    return base;
}

QString logTimestamp(TimePoint at) {
    char stamp[32];
    const auto [local, micros] = localTimeAt(at);
    const char* end = putTimestamp(stamp, local, micros);
    return QString::fromLatin1(stamp, end - stamp);
}

// The local time is taken at the call, in the zone of that moment; the rest waits for text().
LogLine::LogLine(LogMessage&& message, ALogMode mode, const QString& module, std::source_location where, TimePoint at)
    : file_(where.file_name()), line_(where.line()), mode_(mode), module_(module), message_(std::move(message)) {
    const auto [local, micros] = localTimeAt(at);
    micros_ = micros;
    year_ = static_cast<std::int16_t>(local.tm_year);
    month_ = static_cast<std::uint8_t>(local.tm_mon);
    day_ = static_cast<std::uint8_t>(local.tm_mday);
    hour_ = static_cast<std::uint8_t>(local.tm_hour);
    minute_ = static_cast<std::uint8_t>(local.tm_min);
    second_ = static_cast<std::uint8_t>(local.tm_sec);
}

void LogLine::appendTo(std::string& utf8) const {
    if (file_ == nullptr) return;
    // The lines of one second share the date and time up to the second: worked out once.
    struct Second {
        std::uint64_t key = ~std::uint64_t{0};
        char text[32];
        std::size_t size = 0;
    };
    thread_local Second last;
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint16_t>(year_)) << 40 |
                              static_cast<std::uint64_t>(month_) << 32 | static_cast<std::uint64_t>(day_) << 24 |
                              static_cast<std::uint64_t>(hour_) << 16 | static_cast<std::uint64_t>(minute_) << 8 | second_;
    if (key != last.key) {
        std::tm local{};
        local.tm_year = year_;
        local.tm_mon = month_;
        local.tm_mday = day_;
        local.tm_hour = hour_;
        local.tm_min = minute_;
        local.tm_sec = second_;
        last.size = static_cast<std::size_t>(putTimestamp(last.text, local, 0) - last.text) - 3;  // up to the '.'
        last.key = key;
    }
    // The parts around the call site's name are put together first: three appends a line.
    char head[64];
    char* end = std::copy_n(last.text, last.size, head);
    end = putDigits(end, micros_ / 1000, 3);
    if (micros_ % 1000 != 0) end = putDigits(end, micros_ % 1000, 3);
    *end++ = ' ';
    const std::string_view label = levelLabelUtf8(mode_);
    end = std::copy(label.begin(), label.end(), end);
    *end++ = ' ';
    utf8.append(head, static_cast<std::size_t>(end - head));
    utf8.append(callSiteNameOf(file_));
    char tail[32] = {'('};
    end = std::to_chars(tail + 1, tail + sizeof tail - 4, line_).ptr;
    end = std::copy_n(") - ", 4, end);
    utf8.append(tail, static_cast<std::size_t>(end - tail));
    // A message in ASCII, most lines, is written straight from its pieces and looked over once
    // for a secret word; one that may hold a secret, or a character outside ASCII, is masked as
    // text. The pieces are joined into a buffer this thread keeps; masking hands back the same
    // text when there is nothing to mask, so such a line is joined and encoded without a copy.
    const std::size_t messageStart = utf8.size();
    if (message_.appendAsciiTo(utf8) && !LogExtension::mayHoldSecret(std::string_view(utf8).substr(messageStart))) return;
    utf8.resize(messageStart);
    const QString* text = message_.singleText();
    if (text == nullptr) {
        thread_local QString joined;
        joined.resize(0);
        message_.appendTo(joined);
        text = &joined;
    }
    appendUtf8(utf8, LogExtension::obfuscateSignature(*text));
}

QString LogLine::text() const {
    std::string utf8;
    appendTo(utf8);
    return QString::fromStdString(utf8);
}

namespace {

bool hasCallSite(std::source_location where) { return where.file_name() != nullptr && where.file_name()[0] != '\0'; }

// One return object throughout, so the caller's line is built in place.
LogLine queueLine(TimePoint at, LogMessage&& message, ALogMode mode, const QString& module, std::source_location where) {
    LogLine line(std::move(message), mode, module, where, at);
    LogWriter::instance().write(line);
    return line;
}

}  // namespace

LogLine ALog(LogMessage message, ALogMode mode, const QString& module, std::source_location where) {
    if (!hasCallSite(where)) return {};
    return queueLine(clock().now(), std::move(message), mode, module, where);
}

LogLine ALogAt(TimePoint at, LogMessage message, ALogMode mode, const QString& module, std::source_location where) {
    if (!hasCallSite(where)) return {};
    return queueLine(at, std::move(message), mode, module, where);
}

LogLineSink aLogSink(ALogMode mode) {
    return [mode](const QString& line, std::source_location where) { ALog(line, mode, {}, where); };
}

void installALogAsLogSink() {
    setLogSinkWriter([](const QString& text, ALogMode mode, std::source_location where) { ALog(text, mode, {}, where); });
}

}  // namespace iw
