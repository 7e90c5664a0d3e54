#pragma once
// The workers behind the page deletions and moves: each binds a data-file handle of its own to
// the path ("init_datafile error", 30) and runs the edit of its change part (iw_file_change.h).

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// The context's dirty pair counts the deletion as a save.
std::int32_t deletePageImpl(IwCommon& context, std::string path, int page);
std::int32_t deletePageImpl(DirtyPair dirty, std::string path, int page);
std::int32_t deletePagesImpl(IwCommon& context, std::string path, const std::vector<int>& pages);
std::int32_t movePageImpl(std::string path, int src, int dest);

}  // namespace notecore
