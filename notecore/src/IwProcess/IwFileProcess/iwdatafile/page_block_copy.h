#pragma once
// The copy of a page's own data blocks (recognition data and text, external links, id table)
// from the source into the file being written, shared by the three page-level block writers.
// Each block named by the page record is appended at the output's position and the record
// takes the copy's offset; a block whose length reads as 0 is not written and its offset
// becomes 0, so no offset names a place where no block begins.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace notecore {

// One kind of page block: the record's offset member and the source readers of its length
// word and its payload.
struct PageBlockKind {
    std::int32_t IwPageFeature::*offset;
    std::int32_t (IwFileLoad::*readLength)(const IwPageFeature& page);
    std::int32_t (IwFileLoad::*readPayload)(const IwPageFeature& page, unsigned char* buffer, std::int32_t length);
    std::string_view allocationFailureText;
    std::string_view readFailureText;
};

// Copies the blocks in the given order. Codes: 0; 11 no memory; 12 the data file is not
// initialised (every offset of the call becomes 0); 13 a payload cannot be read; 18 a write
// failed; 25 the close after a failure failed. After a failure the output is closed and its
// handle empty.
int copyPageBlocks(IwDataFile& dataFile, IwStream& output, IwPageFeature& page, std::span<const PageBlockKind> blocks,
                   std::string_view notInitialisedText);

}  // namespace notecore
