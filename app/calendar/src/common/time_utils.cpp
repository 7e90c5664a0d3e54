/*
 * Classifies and formats millisecond timestamps by calendar day in the local time zone. The
 * current time comes from clock() through nowMillis, so all the comparisons with now follow that
 * one source.
 */
#include "calendar/common/time_utils.h"

#include "core/clock.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"

#include <QDateTime>

namespace iw::calendar {
namespace {

constexpr std::int64_t dayMillis = 86'400'000;

QDate localDate(std::int64_t t) { return QDateTime::fromMSecsSinceEpoch(t).date(); }

// startOfDay gives the first moment that exists on that day, even where a clock change skips
// midnight.
std::int64_t localMidnight(std::int64_t t) { return localDate(t).startOfDay().toMSecsSinceEpoch(); }

}  // namespace

std::int64_t nowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
}

bool isToday(std::int64_t t) { return localDate(t) == localDate(nowMillis()); }
bool isTomorrow(std::int64_t t) { return localDate(t) == localDate(nowMillis() + dayMillis); }
bool isThisYear(std::int64_t t) { return localDate(t).year() == localDate(nowMillis()).year(); }
// Zero or less counts as no time, and a time today is neither overdue nor upcoming, even if its
// hour has passed.
bool isOverdueTime(std::int64_t t) { return t > 0 && !isToday(t) && t < nowMillis(); }
bool isUpcomingTime(std::int64_t t) { return t > 0 && !isToday(t) && t > nowMillis(); }
// The result is a millisecond difference, not a number of days: zero means the same local day and
// the sign gives the order.
std::int64_t compareTimeDay(std::int64_t a, std::int64_t b) { return localMidnight(a) - localMidnight(b); }

QString formatTodoTime(std::int64_t t) {
    if (isToday(t)) return iw::tr(QStringLiteral("to_do_today"));
    if (isTomorrow(t)) return iw::tr(QStringLiteral("to_do_tomorrow"));
    const QLocale locale = interfaceLocale();
    const QString language = QLocale::languageToCode(locale.language());
    const bool thisYear = isThisYear(t);
    QString pattern;
    if (language.contains(QLatin1String("zh")) || language.contains(QLatin1String("ja")))
        pattern = thisYear ? QStringLiteral("M月d日") : QStringLiteral("yyyy年M月d日");
    else
        pattern = thisYear ? QStringLiteral("MMMM d") : QStringLiteral("MMMM d, yyyy");
    return locale.toString(QDateTime::fromMSecsSinceEpoch(t), pattern);
}

}  // namespace iw::calendar
