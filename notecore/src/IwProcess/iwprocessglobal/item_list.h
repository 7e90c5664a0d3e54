#pragma once
// The content of a module block: its (key, value) items in text order.

#include <string>
#include <utility>
#include <vector>

namespace notecore {

using ItemList = std::vector<std::pair<std::string, std::string>>;

}  // namespace notecore
