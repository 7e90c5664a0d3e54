#pragma once
// The user's default locale name on Windows (Linux asks its locale settings through Qt).

#include <string>

namespace iw::keyboard_system {

#ifdef _WIN32
// GetUserDefaultLocaleName into a buffer of 85 units, in UTF-8 (such as "en-US"); "Unknown"
// when the call gives less than one unit.
std::string userDefaultLocaleName();
#endif

}  // namespace iw::keyboard_system
