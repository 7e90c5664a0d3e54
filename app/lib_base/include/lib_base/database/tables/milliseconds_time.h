#pragma once
// Date-times stored as milliseconds since the Unix epoch (the knowledge tables).

#include "core/clock.h"
#include "lib_base/database/sql_value.h"

#include <QString>

namespace iw::db {

struct DateTimeWithMillisecondsConverter {
    // The largest magnitude a stored value may have; beyond it lies outside the date range.
    static constexpr std::int64_t maxMilliseconds = 8'640'000'000'000'000;
    // Microseconds / 1000, rounded toward negative infinity (-1 µs is stored as -1 ms).
    static std::int64_t toSql(TimePoint at);
    // Throws RowReadError for a value outside the date range.
    static TimePoint fromSql(std::int64_t milliseconds);
};

}  // namespace iw::db
