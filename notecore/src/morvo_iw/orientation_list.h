#pragma once
// The page orientation list of the C interface: one {page, orientation} item per page in the
// given order, each orientation read anew from the file (1000 when the page stores none, -1
// when it cannot be read). Empty pages give the empty list (0, null).

#include "notecore/notecore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// The ERROR line of both list exports for a path that names no file:
// "file note exists.errno:2,errmsg:No such file or directory".
void logMissingNote(int errorNumber);

PageOriInfoList pageOrientationList(const std::string& path, const std::vector<std::int32_t>& pages);

}  // namespace notecore
