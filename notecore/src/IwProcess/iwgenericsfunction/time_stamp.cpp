#include "IwProcess/iwgenericsfunction/time_stamp.h"

#include "log/note_clock.h"

#include <cstdio>
#include <ctime>

namespace notecore {
namespace {

// Local time of now to the second, then the part of the second in the given unit with the
// given number of digits.
template <typename Fraction>
std::string localTimeStamp(int fractionDigits) {
    const auto sinceEpoch = noteClock().now().time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto fraction = std::chrono::duration_cast<Fraction>(sinceEpoch - seconds);
    const std::time_t wholeSeconds = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    localtime_r(&wholeSeconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    std::snprintf(text + length, sizeof text - length, "%0*d", fractionDigits, static_cast<int>(fraction.count()));
    return text;
}

}  // namespace

std::string timeStampMillis() { return localTimeStamp<std::chrono::milliseconds>(3); }

std::string currentTimeStamp() { return localTimeStamp<std::chrono::microseconds>(6); }

}  // namespace notecore
