#include "lib_base/alog.h"

#include "core/clock.h"
#include "lib_base/log_extension.h"
#include "lib_base/log_writer.h"
#include "local_time_of.h"

#include <QStringList>

#include <ctime>
#include <unordered_map>

namespace iw {

LogMessage::LogMessage(const QVariant& value) : text_(logText(value)) {}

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

void appendTimestamp(QString& text, TimePoint at) {
    const auto sinceEpoch = at.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    const auto micros = static_cast<int>((sinceEpoch - std::chrono::seconds(seconds)).count());
    const std::tm local = detail::localTimeOf(seconds);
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
    appendTimestamp(stamp, at);
    return stamp;
}

QString ALog(const LogMessage& message, ALogMode mode, const QString& module, std::source_location where) {
    const QString masked = LogExtension::obfuscateSignature(message.text());
    if (where.file_name() == nullptr || where.file_name()[0] == '\0') return {};
    const QString& site = callSiteNameOf(where.file_name());
    const QString level = levelLabel(mode);
    QString line;
    line.reserve(26 + 1 + level.size() + 1 + site.size() + 16 + masked.size());
    appendTimestamp(line, clock().now());
    line.append(QLatin1Char(' ')).append(level).append(QLatin1Char(' ')).append(site).append(QLatin1Char('('));
    line.append(QString::number(where.line())).append(QLatin1String(") - ")).append(masked);
    LogWriter::instance().write(line, module);
    return line;
}

LogLineSink aLogSink(ALogMode mode) {
    return [mode](const QString& line, std::source_location where) { ALog(line, mode, {}, where); };
}

void installALogAsLogSink() {
    setLogSinkWriter([](const QString& text, ALogMode mode, std::source_location where) { ALog(text, mode, {}, where); });
}

}  // namespace iw
