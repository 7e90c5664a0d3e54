#pragma once
// Copy-out accessors through which the upgrade steps read single members of the feature
// records. The move-in setters are members of the records themselves (setPageStyle, setFileId,
// ...), each leaving the given string empty.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"

#include <string>
#include <vector>

namespace notecore {

// PAGESTYLEMD5.
std::string featureRecordString2Copy(const IwPageFeature& page);
std::string stringCopy(const std::string& text);
// The page's five-star list becomes the given entries; the given vector ends empty.
void setItemList(IwPageFeature& page, std::vector<FiveStarEntry>&& entries);

}  // namespace notecore
