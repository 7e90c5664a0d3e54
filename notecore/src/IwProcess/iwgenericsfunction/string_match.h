#pragma once
// Prefix and suffix tests and first-position lookups.

#include <string>
#include <string_view>
#include <vector>

namespace notecore {

// False when either text is empty; otherwise whether text begins with prefix.
bool startsWith(std::string_view text, std::string_view prefix);
// False when either text is empty; otherwise whether text ends with suffix.
bool endsWith(std::string_view text, std::string_view suffix);

// The position of the first element equal to value, -1 when there is none.
int indexOfInt(const std::vector<int>& values, int value);
int indexOfString(const std::vector<std::string>& values, std::string_view value);

}  // namespace notecore
