#pragma once
// Steps 1 and 2 of the note upgrade chain: the oldest notes (before 20200003, and 20200003)
// rewritten into the 20200007 layout, their pages read with the old page reader and their
// strokes through the stroke source of their version, their FIVESTAR entries made anew from the
// five-star strokes.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

inline constexpr std::string_view kStepOneTwoTarget = "IW_FILE_VER_20200007";

// The records the two steps run; step 1 tests that the note exists (21), step 2 does not.
RewriteStep updateFile1Step();
RewriteStep updateFile2Step();

std::int32_t updateFile1(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFile2(IwDataFile& dataFile, IwCommon& common, std::string path);

}  // namespace notecore
