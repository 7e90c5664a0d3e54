#pragma once
// Copies of the two file-level blocks that a rewrite carries over byte for byte: the
// HIGHLIGHTINFO block named by FILE_FEATURE and the PDFSTYLELIST block named by the footer.
// Each appends the block at the output's position and records where the copy begins. On
// failure the output is closed and its handle cleared. Both log "<name> cost time:" on every
// path.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/item_list.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <string>

namespace notecore {

// HIGHLIGHTINFO 0: stays 0, nothing written. Otherwise the block at that offset of the source
// is copied and HIGHLIGHTINFO becomes the copy's offset. The data file is not used.
bool writeHighLightInfo(IwDataFile& dataFile, std::string sourcePath, IwFileFeature& feature, IwStream& output);

// No PDFSTYLELIST item in the source footer: nothing written, no item. Otherwise the block is
// copied and ("PDFSTYLELIST", its offset) appended to items. The data file is not used.
bool writePdfStyleList(IwDataFile& dataFile, std::string sourcePath, const IwFileIndexModule& sourceIndex,
                       IwStream& output, ItemList& items);

}  // namespace notecore
