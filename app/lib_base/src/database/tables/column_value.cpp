#include "lib_base/database/tables/column_value.h"

#include <QStringList>

namespace iw::db {

QString fieldText(TimePoint v) {
    const std::int64_t micros = v.time_since_epoch().count();
    const std::int64_t millis = DateTimeWithMillisecondsConverter::toSql(v);
    const QString text = QDateTime::fromMSecsSinceEpoch(millis).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const std::int64_t extraMicros = micros - millis * 1000;
    return extraMicros == 0 ? text : text + QStringLiteral("%1").arg(extraMicros, 3, 10, QLatin1Char('0'));
}

void requirePresent(const char* table, std::initializer_list<std::pair<const char*, bool>> fieldsPresent) {
    QStringList missing;
    for (const auto& [field, present] : fieldsPresent)
        if (!present) missing << QString::fromLatin1(field);
    if (!missing.isEmpty())
        throw InvalidDataError(QStringLiteral("%1: missing %2").arg(QString::fromLatin1(table), missing.join(QStringLiteral(", "))));
}

}  // namespace iw::db
