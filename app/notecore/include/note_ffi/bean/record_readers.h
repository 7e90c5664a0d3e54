#pragma once
// Readers of the note library's result records: each copies what the application reads into
// owned values and releases the library's memory as notecore.h asks. Records without a free
// export go to free(), every text of every item first, then the item array, and only when the
// count is above 0 (an empty record's pointers are never touched). Records with a free export
// are copied here and released by the caller through that export.

#include "note_ffi/bean/catalog_records.h"
#include "note_ffi/bean/page_records.h"

#include <notecore/notecore.h>

#include <QList>

namespace iw {

// A malloc'd text of the library as an application text ("" for null), then freed.
QString takeText(char* text);

QList<int> takeIntArray(IntArray array);
QList<PageOrienInfo> takePageOriInfoList(PageOriInfoList list);
QList<ExternalLinkInfo> takeExternalLinkList(ExternalLinkList list);
QList<LinkInfo> takeLinkeList(LinkeList list);
LinkInfo takeLinkInfo(CLinkInfo link);
QList<KeywordInfo> takeKeywordList(CKeywordList list);
QList<TitleInfo> takeTitleList(TitleList list);
// coverPath is the library's own "" unless success is set: freed only then.
GetCoverResult takeCoverResult(CoverResult cover);

// Copies only: the list is released with freeTextBoxInfoList.
QList<TextBox> readTextBoxes(const TextBoxList& list);

}  // namespace iw
