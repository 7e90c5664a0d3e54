#pragma once
// The landscape rewrite of a current mark file: its FILE_FEATURE asks for it with
// HORIZONTAL_CHECK, and a list of 0-based page indices names the pages to turn. The file is
// rewritten through the rewrite engine into "<mark>.update" and renamed over the mark; page and
// file ids stay, the request is cleared.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

enum class HorizontalMode {
    // Acts on a file whose HORIZONTAL_CHECK is not 0; a listed upright page (1000) becomes
    // landscape (1090).
    Generate,
    // Acts on a file whose HORIZONTAL_CHECK is 0 and refuses versions before 20230015 (5); a
    // listed 1000 page becomes 1090 and an unlisted 1090 page 1000.
    Toggle,
};

// 0 when the file was rewritten or carries no request; otherwise 1, 11, 13, 14, 18, 27, 30, 33,
// 35 (the file or its backup at bakPath fails the check at the current version, or the new
// file does not verify), 36, 37, 38, 51 or 52 (stopped). Until the rename the mark is untouched.
int generateHorizontalMarkPageImpl(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath,
                                   std::vector<std::int32_t> pages, HorizontalMode mode = HorizontalMode::Generate);

}  // namespace notecore
