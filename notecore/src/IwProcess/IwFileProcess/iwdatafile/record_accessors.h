#pragma once
// Copy-out accessors through which the upgrade steps read single members of the feature
// records. The move-in setters are members of the records themselves (setPageStyle, setFileId,
// ...), each leaving the given string empty.

#include "IwProcess/IwFileProcess/IwFileData/iw_keyword_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"

#include <string>
#include <vector>

namespace notecore {

// KEYWORD.
std::string keywordTextCopy(const IwKeywordFeature& keyword);
// KEYWORDRECTORI, TITLERECTORI.
std::string featureRecordRectOriCopy(const IwKeywordFeature& keyword);
std::string featureRecordRectOriCopy(const IwTitleFeature& title);
// PAGESTYLEMD5.
std::string featureRecordString2Copy(const IwPageFeature& page);
std::string stringCopy(const std::string& text);
// The page's five-star list becomes the given entries; the given vector ends empty.
void setItemList(IwPageFeature& page, std::vector<FiveStarEntry>&& entries);

}  // namespace notecore
