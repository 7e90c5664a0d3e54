#pragma once
// The conversion of a legacy note or mark file ("IW_FILE_ASA_20190529" in its first 20 bytes,
// no type word, one compressed landscape bitmap and five-star rectangles per page) into a file
// of the current version, in one step. The new file is written into the exclusive sibling
// "<path>.update", checked, and renamed over the file; until then the file is untouched.

#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

// 0, or the code of the failure: 1 the file cannot be opened; 5 its footer names no page; 9 a
// page bitmap does not decompress; 10 RLE coding failed; 11 no memory; 17 a read failed or a
// length does not fit the file; 18 a write failed; 25 a close failed; 33 the new file could
// not be flushed, synced or closed; 35 the new file does not verify; 37 it could not replace
// the file (it stays under the sibling name); 38 a seek failed; 55 the path is missing, is
// neither ".note" nor ".mark", or its sibling exists (which is left as it is); 57 the file is
// not of the legacy format. The context gives the digitizer range and draw version of the
// five-star strokes; the page style follows the process-wide machine type.
std::uint8_t nonLumenFormatUpgrade(IwCommon& common, std::string path);

}  // namespace notecore
