/*
 * Turns raw numbers into display text: a byte count is scaled to a unit, and a time is formatted
 * once in full, with the date form cut from it.
 */
#include "assistant/common/format_util.h"

#include <QDateTime>

#include <cstdlib>
#include <utility>

namespace iw::assistant {

// The sign survives the scaling: -1536 gives "-1.50KB". Rounding happens after the unit is chosen,
// so 1048575 gives "1024.00KB" and not "1.00MB".
QString nFormatter(std::int64_t bytes) {
    static const std::pair<std::int64_t, const char*> units[] = {
        {1LL, "B"},
        {1024LL, "KB"},
        {1048576LL, "MB"},
        {1073741824LL, "GB"},
        {1099511627776LL, "TB"},
        {1125899906842624LL, "PB"},
        {1152921504606846976LL, "EB"},
    };
    // Converted before abs(), because the smallest 64-bit integer has no positive counterpart.
    const double magnitude = std::abs(static_cast<double>(bytes));
    std::size_t chosen = 0;
    // The units ascend, so the last match is the largest. For 0 none matches and the index stays
    // at bytes, which gives "0.00B".
    for (std::size_t i = 0; i < std::size(units); ++i)
        if (static_cast<double>(units[i].first) <= magnitude) chosen = i;
    const double value = static_cast<double>(bytes) / static_cast<double>(units[chosen].first);
    return QString::number(value, 'f', 2) + QLatin1String(units[chosen].second);
}

QString formatToYMDHms(std::int64_t milliseconds) {
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// "yyyy-MM-dd" is 10 characters long, so changing the full format means changing this cut as well.
QString formatToYMD(std::int64_t milliseconds) { return formatToYMDHms(milliseconds).left(10); }

}  // namespace iw::assistant
