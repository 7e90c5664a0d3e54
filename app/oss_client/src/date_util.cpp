/*
 * Keeps the difference between the server's clock and the local one, and converts between epoch
 * milliseconds and the HTTP date text. A server date is parsed and its distance from the local
 * time stored; each corrected reading adds that distance to the local clock again. Until a date is
 * set, the corrected time equals the local one.
 */
#include "oss_client/date_util.h"

#include "core/clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <chrono>

namespace iw::oss {
namespace {

// Monday comes first to match QDate::dayOfWeek(), which runs from 1 to 7.
constexpr std::array<const char*, 7> dayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<const char*, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

qint64& offset() {
    static qint64 millis = 0;
    return millis;
}

qint64 localMillis() {
    const auto micros = clock().now().time_since_epoch();
    // floor rounds down before the epoch too: -1 µs becomes -1 ms, not 0.
    return std::chrono::floor<std::chrono::milliseconds>(micros).count();
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

void DateUtil::setCurrentServerTime(const std::optional<QString>& serverTime) {
    const std::optional<qint64> server = serverTime ? parseHttpDate(*serverTime) : std::nullopt;
    // Server 09:07:01 against local 09:06:58.400 stores 2600. An unreadable text discards the
    // earlier offset instead of keeping it.
    offset() = server ? *server - localMillis() : 0;
}

qint64 DateUtil::offsetMillis() { return offset(); }

qint64 DateUtil::getFixedSkewedTimeMillis() { return localMillis() + offset(); }

QString DateUtil::formatHttpDate(qint64 millisSinceEpoch) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(millisSinceEpoch, QTimeZone::utc());
    const QDate date = at.date();
    const QTime time = at.time();
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 GMT")
        .arg(QLatin1String(dayNames[static_cast<std::size_t>(date.dayOfWeek() - 1)]), twoDigits(date.day()),
             QLatin1String(monthNames[static_cast<std::size_t>(date.month() - 1)]), QString::number(date.year()),
             twoDigits(time.hour()), twoDigits(time.minute()), twoDigits(time.second()));
}

std::optional<qint64> DateUtil::parseHttpDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\\d{1,2}) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "(\\d{4}) (\\d{2}):(\\d{2}):(\\d{2}) GMT$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // The search needs no bound, since the pattern admits only names that are in monthNames.
    int month = 0;
    while (QLatin1String(monthNames[static_cast<std::size_t>(month)]) != match.captured(3)) ++month;
    const QDate date(match.captured(4).toInt(), month + 1, match.captured(2).toInt());
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt());
    // The pattern checks digits, not ranges: "31 Feb" or "25:00:00" gets this far and is refused
    // here. The weekday is not compared with the date.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
}

}  // namespace iw::oss
