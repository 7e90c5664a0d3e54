/*
 * Switches the process-wide TZ variable and turns calendar fields into wall times by mktime, which
 * reads the zone in force at the call, so the zone object must be created first.
 */
#pragma once
// A local time zone set for the lifetime of the object, and wall times given in local time.

#include "log/note_clock.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace notecore::test {

class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone) {
        // Copied at once, because setenv may invalidate the pointer from getenv.
        if (const char* current = std::getenv("TZ")) saved_ = current;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalTimeZone() {
        if (saved_.empty()) unsetenv("TZ");
        else setenv("TZ", saved_.c_str(), 1);
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::string saved_;
};

inline WallTime localWallTime(int year, int month, int day, int hour, int minute, int second, int microseconds) {
    std::tm local{};
    // Years count from 1900 and months from 0.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out daylight saving.
    local.tm_isdst = -1;
    return WallTime(std::chrono::seconds(std::mktime(&local)) + std::chrono::microseconds(microseconds));
}

}  // namespace notecore::test
