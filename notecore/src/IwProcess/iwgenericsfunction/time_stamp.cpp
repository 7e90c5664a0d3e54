#include "IwProcess/iwgenericsfunction/time_stamp.h"

#include "log/note_clock.h"

#include <cstdio>
#include <ctime>

namespace notecore {

std::string timeStampMillis() {
    const auto sinceEpoch = noteClock().now().time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds);
    const std::time_t wholeSeconds = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    localtime_r(&wholeSeconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    std::snprintf(text + length, sizeof text - length, "%03d", static_cast<int>(millis.count()));
    return text;
}

}  // namespace notecore
