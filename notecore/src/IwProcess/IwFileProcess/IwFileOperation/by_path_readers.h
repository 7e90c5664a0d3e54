#pragma once
// Readers that work from a path alone, without a data-file handle: the footer, one page, and a
// page's strokes. Each opens the file by path and closes it on every path out.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"

#include <cstdint>
#include <string>

namespace notecore {

// The footer of the file into index; the tail word is tested for the current version only.
// 0; 1 open failed, 3 wrong tail word ("file tail str error"), 17 read failed, 25 close
// failed, 38 seek failed.
std::int32_t fetchIndexByPath(std::string path, IwFileIndexModule& index);
// Page pageNumber of the file into page under the mask: 0; 1 open failed, 6 no such page,
// 14 footer not read, 17 page block not read, 25 close failed.
std::int32_t fetchPageFeatureByPath(std::string path, IwPageFeature& page, int pageNumber,
                                    const PageFeatureMask& mask);
// Replaces strokes with copies of the page's strokes in stored order: 0, or 26 with strokes
// untouched when the page cannot be read.
std::int32_t fetchPageTextBoxInfoImpl(TrailList& strokes, std::string path, int pageNumber);

}  // namespace notecore
