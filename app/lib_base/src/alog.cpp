#include "lib_base/alog.h"

#include "core/clock.h"
#include "lib_base/log_extension.h"
#include "lib_base/log_writer.h"

#include <QStringList>

#include <cstdio>
#include <ctime>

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

QString logTimestamp(TimePoint at) {
    const auto sinceEpoch = at.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    const auto micros = static_cast<int>((sinceEpoch - std::chrono::seconds(seconds)).count());
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, micros / 1000);
    QString stamp = QString::fromLatin1(text);
    if (micros % 1000 != 0) stamp += QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
    return stamp;
}

QString ALog(const LogMessage& message, ALogMode mode, const QString& module, std::source_location where) {
    const QString masked = LogExtension::obfuscateSignature(message.text());
    if (where.file_name() == nullptr || where.file_name()[0] == '\0') return {};
    const QString line = logTimestamp(clock().now()) + QLatin1Char(' ') + levelLabel(mode) + QLatin1Char(' ') +
                         callSiteName(where.file_name()) + QLatin1Char('(') + QString::number(where.line()) +
                         QStringLiteral(") - ") + masked;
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
