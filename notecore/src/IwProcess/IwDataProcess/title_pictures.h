#pragma once
// A title's stored bitmap as an 8-bit picture of its rectangle (TITLERECT "x,y,width,height"),
// white 255 where there is no ink. Files before IW_FILE_VER_20230014 store every title bitmap as
// a whole 1404 x 1872 page; later files store it cropped to the rectangle. Bitmaps of files
// before IW_FILE_VER_20230015 decode through the older code table.

#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"

#include <opencv2/core.hpp>

#include <optional>
#include <string>

namespace notecore {

// The picture of the title read with its bitmap from a file of the version; none, logged, for a
// rectangle of fewer than four numbers or a side of 0 or less, or a bitmap that does not decode.
// Of an old whole-page bitmap, the rectangle's part inside the page is copied to the picture's
// top-left corner and the rest stays white.
std::optional<cv::Mat> titlePicture(const IwTitleFeature& title, const std::string& fileVersion);

}  // namespace notecore
