#pragma once
// What the archive fixtures share: a zip of named entries in memory, and a file written whole.

#include <string>
#include <utility>
#include <vector>

namespace iw::test {

// The entries in order; every entry stored as it is when storeAll, else only "mimetype".
// Throws std::runtime_error when libzip fails.
std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool storeAll);
// Throws std::runtime_error when the file cannot be written.
void writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace iw::test
