#pragma once
// The mark upgrade from 20220013 to 20230014: the two layouts differ only in the version, so
// the header is rewritten in place (mark_in_place_step.h). Unlike the other steps it is given
// no context.

#include "IwProcess/IwFileProcess/iw_data_file.h"

#include <string>

namespace notecore {

// The data file is not used. Codes as runMarkInPlaceStep; a failed seek gives 38 also when the
// close after it fails.
int updateMark14(IwDataFile& dataFile, std::string path, std::string bakPath);

}  // namespace notecore
