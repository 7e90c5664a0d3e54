#pragma once
// The offset audit of a file the library wrote whole: its blocks lie back to back from the
// header to the tail, and every non-zero offset of every record (footer items, FILE_FEATURE,
// page, layer, keyword and title blocks) names the start of one of those blocks.

#include <string>
#include <vector>

namespace notecore::test {

// The problems found, one line each; empty for a clean file.
std::vector<std::string> auditOffsets(const std::string& path);

}  // namespace notecore::test
