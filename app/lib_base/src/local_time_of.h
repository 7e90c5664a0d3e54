#pragma once
// The local calendar time of a second, as localtime_r gives it, remembered per thread for the
// last second asked: the log asks it for every line, and localtime_r takes the C library's
// time-zone lock each time. The zone of the answer is the one the last tzset() set, as for
// localtime_r itself, so the remembered answer is keyed on that zone too.

#include <ctime>

namespace iw::detail {

inline std::tm localTimeOf(std::time_t seconds) {
    struct Remembered {
        std::time_t seconds = -1;
        long zoneOffset = 0;
        const char* zoneNames[2] = {nullptr, nullptr};
        std::tm local{};
    };
    thread_local Remembered last;
    if (seconds == last.seconds && timezone == last.zoneOffset && tzname[0] == last.zoneNames[0] &&
        tzname[1] == last.zoneNames[1]) {
        return last.local;
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    last = {seconds, timezone, {tzname[0], tzname[1]}, local};
    return local;
}

}  // namespace iw::detail
