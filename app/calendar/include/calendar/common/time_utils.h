#pragma once
// The day rules of due times. Times are milliseconds since the epoch; days are local calendar
// days of the machine's time zone; now comes from iw::clock().

#include <QString>

#include <cstdint>

namespace iw::calendar {

std::int64_t nowMillis();

bool isToday(std::int64_t t);
// The local date of now plus 86,400 s (not the next calendar day across a clock change).
bool isTomorrow(std::int64_t t);
bool isThisYear(std::int64_t t);
// Above 0, not today, before now.
bool isOverdueTime(std::int64_t t);
// Above 0, not today, after now.
bool isUpcomingTime(std::int64_t t);
// Local midnight of a's day minus local midnight of b's day, in milliseconds: 0 exactly when
// both fall on the same local day.
std::int64_t compareTimeDay(std::int64_t a, std::int64_t b);

// The due label: "to_do_today", "to_do_tomorrow", else the date in the interface locale
// ("MMMM d", with ", yyyy" for another year; "M月d日" / "yyyy年M月d日" in Chinese and Japanese).
QString formatTodoTime(std::int64_t t);

}  // namespace iw::calendar
