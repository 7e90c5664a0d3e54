#include "lib_base/alog.h"

#include "core/clock.h"
#include "lib_base/log_extension.h"
#include "lib_base/log_writer.h"
#include "local_time_of.h"

#include <QStringList>

#include <ctime>
#include <unordered_map>
#include <utility>

namespace iw {

LogMessage::LogMessage(const QVariant& value) { add(logText(value)); }

QString LogMessage::text() const {
    if (count_ == 1 && std::holds_alternative<QString>(pieces_[0])) return std::get<QString>(pieces_[0]);
    QString text;
    for (std::size_t i = 0; i < count_; ++i) {
        if (const auto* piece = std::get_if<QString>(&pieces_[i])) {
            text.append(*piece);
        } else {
            text.append(QString::number(std::get<qint64>(pieces_[i])));
        }
    }
    return text;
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

QString levelLabel(ALogMode mode) {
    switch (mode) {
    case ALogMode::debug: return QStringLiteral("💚 DEBUG");
    case ALogMode::info: return QStringLiteral("💙 INFO");
    case ALogMode::warning: return QStringLiteral("💛 WARNING");
    case ALogMode::error: return QStringLiteral("\u2764\uFE0F ERROR");
    }
    return {};
}

QString callSiteName(const char* fileName) {
    const QString path = QString::fromUtf8(fileName);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return path;
    QString base = path.mid(slash + 1);
    if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot > 0) base.truncate(dot);
    return base;
}

namespace {

// Writes the number with exactly `digits` digits, zeros in front, and returns the end.
char16_t* putDigits(char16_t* out, int number, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    }
    return out + digits;
}

// "yyyy-MM-dd HH:mm:ss.mmm", plus three digits of microseconds when they are not zero.
void appendTimestamp(QString& text, const std::tm& local, int micros) {
    char16_t stamp[32];
    char16_t* out = putDigits(stamp, local.tm_year + 1900, 4);
    *out++ = u'-';
    out = putDigits(out, local.tm_mon + 1, 2);
    *out++ = u'-';
    out = putDigits(out, local.tm_mday, 2);
    *out++ = u' ';
    out = putDigits(out, local.tm_hour, 2);
    *out++ = u':';
    out = putDigits(out, local.tm_min, 2);
    *out++ = u':';
    out = putDigits(out, local.tm_sec, 2);
    *out++ = u'.';
    out = putDigits(out, micros / 1000, 3);
    if (micros % 1000 != 0) out = putDigits(out, micros % 1000, 3);
    text.append(QStringView(stamp, out - stamp));
}

// The local calendar time of the instant and its microseconds within the second.
std::pair<std::tm, int> localTimeAt(TimePoint at) {
    const auto sinceEpoch = at.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    const auto micros = static_cast<int>((sinceEpoch - std::chrono::seconds(seconds)).count());
    return {detail::localTimeOf(seconds), micros};
}

// callSiteName per source file, worked out once per thread: a file's name is a constant the
// compiler placed once.
const QString& callSiteNameOf(const char* fileName) {
    thread_local std::unordered_map<const char*, QString> names;
    auto found = names.find(fileName);
    if (found == names.end()) found = names.emplace(fileName, callSiteName(fileName)).first;
    return found->second;
}

}  // namespace

QString logTimestamp(TimePoint at) {
    QString stamp;
    stamp.reserve(26);
    const auto [local, micros] = localTimeAt(at);
    appendTimestamp(stamp, local, micros);
    return stamp;
}

// The local time is taken at the call, in the zone of that moment; the rest waits for text().
LogLine::LogLine(LogMessage message, ALogMode mode, QString module, std::source_location where, TimePoint at)
    : message_(std::move(message)), module_(std::move(module)), file_(where.file_name()), line_(where.line()), mode_(mode) {
    const auto [local, micros] = localTimeAt(at);
    micros_ = micros;
    year_ = static_cast<std::int16_t>(local.tm_year);
    month_ = static_cast<std::uint8_t>(local.tm_mon);
    day_ = static_cast<std::uint8_t>(local.tm_mday);
    hour_ = static_cast<std::uint8_t>(local.tm_hour);
    minute_ = static_cast<std::uint8_t>(local.tm_min);
    second_ = static_cast<std::uint8_t>(local.tm_sec);
}

QString LogLine::text() const {
    if (file_ == nullptr) return {};
    const QString masked = LogExtension::obfuscateSignature(message_.text());
    const QString& site = callSiteNameOf(file_);
    const QString level = levelLabel(mode_);
    std::tm local{};
    local.tm_year = year_;
    local.tm_mon = month_;
    local.tm_mday = day_;
    local.tm_hour = hour_;
    local.tm_min = minute_;
    local.tm_sec = second_;
    QString line;
    line.reserve(26 + 1 + level.size() + 1 + site.size() + 16 + masked.size());
    appendTimestamp(line, local, micros_);
    line.append(QLatin1Char(' ')).append(level).append(QLatin1Char(' ')).append(site).append(QLatin1Char('('));
    line.append(QString::number(line_)).append(QLatin1String(") - ")).append(masked);
    return line;
}

LogLine ALog(LogMessage message, ALogMode mode, const QString& module, std::source_location where) {
    if (where.file_name() == nullptr || where.file_name()[0] == '\0') return {};
    LogLine line(std::move(message), mode, module, where, clock().now());
    LogWriter::instance().write(line);
    return line;
}

LogLineSink aLogSink(ALogMode mode) {
    return [mode](const QString& line, std::source_location where) { ALog(line, mode, {}, where); };
}

void installALogAsLogSink() {
    setLogSinkWriter([](const QString& text, ALogMode mode, std::source_location where) { ALog(text, mode, {}, where); });
}

}  // namespace iw
