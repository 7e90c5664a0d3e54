#include "lib_base/database/tables/milliseconds_time.h"

#include "lib_base/database/tables/column_value.h"

namespace iw::db {

std::int64_t DateTimeWithMillisecondsConverter::toSql(TimePoint at) {
    return std::chrono::floor<std::chrono::milliseconds>(at).time_since_epoch().count();
}

TimePoint DateTimeWithMillisecondsConverter::fromSql(std::int64_t milliseconds) {
    if (milliseconds > maxMilliseconds || milliseconds < -maxMilliseconds)
        throw RowReadError(QStringLiteral("%1 ms lies outside the date range").arg(milliseconds));
    return TimePoint(std::chrono::milliseconds(milliseconds));
}

}  // namespace iw::db
