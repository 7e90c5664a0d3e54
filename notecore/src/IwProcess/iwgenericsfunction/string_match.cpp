#include "IwProcess/iwgenericsfunction/string_match.h"

#include <algorithm>

namespace notecore {
namespace {

template <typename Values, typename Value>
int indexOf(const Values& values, const Value& value) {
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

}  // namespace

bool startsWith(std::string_view text, std::string_view prefix) {
    return !text.empty() && !prefix.empty() && text.starts_with(prefix);
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return !text.empty() && !suffix.empty() && text.ends_with(suffix);
}

int indexOfInt(const std::vector<int>& values, int value) { return indexOf(values, value); }

int indexOfString(const std::vector<std::string>& values, std::string_view value) { return indexOf(values, value); }

}  // namespace notecore
