#pragma once
// The upgrade of a 20220012 note or mark to 20220013. The two versions differ only in their
// name, so the file is upgraded in place: the new header, then a fresh tail after the old one
// naming the same footer. The file grows by 8 bytes; nothing is verified.

#include "IwProcess/IwFileProcess/iw_data_file.h"

#include <string>

namespace notecore {

// kind 1 writes the type word "mark", any other "note". The data file is not used. Codes of
// runInPlaceHeaderStep (never 35).
int updateNoteAndMark9(IwDataFile& dataFile, std::string path, int kind);

}  // namespace notecore
