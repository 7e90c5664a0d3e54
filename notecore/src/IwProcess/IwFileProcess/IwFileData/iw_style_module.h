#pragma once
// Page styles: the reader of STYLE_ data blocks and the background of a page as an image.

#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"

#include <cstdint>
#include <string>

namespace notecore {

// Reads the data block at site of the file at path into buffer (site, length word, bytes):
// 0; 32 for a site not above 0 (the file not opened); 1, 11, 17, 25 or 38 after logging.
std::int32_t readStyleData(IwDataBuffer& buffer, std::int32_t site, std::string path);

}  // namespace notecore
