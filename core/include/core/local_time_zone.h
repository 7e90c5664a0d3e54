#pragma once
// The local time zone, read once for the whole run. With TZ unset the C library looks at
// /etc/localtime again on every mktime (glog's libraries call it for each log line), under its
// process-wide zone lock; naming that file in TZ lets it read the zone once and keep it.

namespace iw {

// Sets TZ to ":/etc/localtime" when it is unset; a zone the user set stays. Call it at the
// start of main, before any thread starts (the environment is not guarded).
void readLocalTimeZoneOnce();

}  // namespace iw
