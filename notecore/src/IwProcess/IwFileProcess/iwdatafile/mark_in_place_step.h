#pragma once
// The mark upgrades whose next version differs from their own only in the version text
// (20210010 to 20220011, 20220013 to 20230014): the backup rule first, then the header-only
// step on the mark itself, verified at the target. Only bytes 4 to 23 change; no sibling is
// made. Neither looks at the context's stop flag or strokes.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwcommon.h"

#include <string>
#include <string_view>

namespace notecore {

struct MarkInPlaceStep {
    std::string_view name;           // the "<name> Begin" and "<name> End" lines
    std::string_view sourceVersion;  // checked with the backup before anything is written
    std::string_view targetVersion;
    bool closeFailureGives25 = true;  // after a failed seek
};

// Codes: 0; 35 the backup check or the final verification failed; the others as
// runInPlaceHeaderStep gives them (1, 18, 25, 33, 38).
int runMarkInPlaceStep(const MarkInPlaceStep& step, const std::string& path, const std::string& bakPath);

// 20210010 to 20220011. The data file and the context are not used.
int updateFileForMark8(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);

}  // namespace notecore
