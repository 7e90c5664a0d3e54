#pragma once

#include <string>

namespace ink_export {

// The whole file; "" (and "loadJsonFile failed: <path>") when it cannot be opened.
std::string readWholeFile(const std::string& path);

}  // namespace ink_export
