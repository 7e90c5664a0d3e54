/*
 * Makes /etc/localtime the time zone unless TZ is already set.
 */
#include "core/local_time_zone.h"

#include <cstdlib>
#include <ctime>

namespace iw {

void readLocalTimeZoneOnce() {
    if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

}  // namespace iw
