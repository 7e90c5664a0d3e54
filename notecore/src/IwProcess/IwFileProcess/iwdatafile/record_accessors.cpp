/*
 * Returns record members by value, so a caller can change or keep the text without touching the
 * record, and moves a five-star list into a page.
 */
#include "IwProcess/IwFileProcess/iwdatafile/record_accessors.h"

#include <utility>

namespace notecore {

std::string keywordTextCopy(const IwKeywordFeature& keyword) { return keyword.KEYWORD; }

std::string featureRecordRectOriCopy(const IwKeywordFeature& keyword) { return keyword.KEYWORDRECTORI; }

std::string featureRecordRectOriCopy(const IwTitleFeature& title) { return title.rectOriCopy(); }

std::string featureRecordString2Copy(const IwPageFeature& page) { return page.m_pagestylemd5; }

std::string stringCopy(const std::string& text) { return text; }

void setItemList(IwPageFeature& page, std::vector<FiveStarEntry>&& entries) {
    // The exchange guarantees that the caller's vector ends empty.
    page.m_fivestar = std::exchange(entries, {});
}

}  // namespace notecore
