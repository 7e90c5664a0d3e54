#pragma once
// Copies of a page's own data blocks into the file being rewritten, called after the page's
// layers and before its page block: writeRecogn (RECOGNFILE, then RECOGNTEXT), writeExternal
// (EXTERNALLINKINFO) and writeIdTable (IDTABLE). The record enters with the source's offsets
// and leaves with the copies' offsets; a block that is absent or whose length reads as 0 ends
// with offset 0. Codes of copyPageBlocks; after a failure the output is closed and its handle
// empty.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

namespace notecore {

int writeRecogn(IwDataFile& dataFile, IwStream& output, IwPageFeature& page);
int writeExternal(IwDataFile& dataFile, IwStream& output, IwPageFeature& page);
int writeIdTable(IwDataFile& dataFile, IwStream& output, IwPageFeature& page);

}  // namespace notecore
