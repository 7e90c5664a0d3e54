#pragma once
// Page styles: the reader of STYLE_ data blocks and the background of a page as an image.

#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace notecore {

// Reads the data block at site of the file at path into buffer (site, length word, bytes):
// 0; 32 for a site not above 0 (the file not opened); 1, 11, 17, 25 or 38 after logging.
std::int32_t readStyleData(IwDataBuffer& buffer, std::int32_t site, std::string path);

// The prefixes of PAGESTYLE that tell a page's style kind: a user style is an image file held
// as the BGLAYER's bitmap bytes, a system style an RLE bitmap of the page's size.
inline constexpr std::string_view kUserStylePrefix = "user_";
inline constexpr std::string_view kSystemStylePrefix = "style_";

// The background of page pageNumber of the note at path as an 8-bit BGRA image at the size of
// the target orientation and model. 0; 5, 9, 11, 17, 24, 27 or 30 after logging, image untouched.
std::int32_t getStyle(std::string path, int pageNumber, cv::Mat& image, std::int32_t targetOrientation,
                      std::string targetModel);

}  // namespace notecore
