#pragma once
// Time stamps of the library's clock in local time.

#include <string>

namespace notecore {

// Now as "YYYYMMDDhhmmss" followed by the milliseconds within the second, 3 digits:
// "20260315093007042".
std::string timeStampMillis();

// Now as "YYYYMMDDhhmmss" followed by the microseconds within the second, 6 digits:
// "20260315093007042117". The file and page identifiers build on it.
std::string currentTimeStamp();

}  // namespace notecore
