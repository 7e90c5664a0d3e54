#pragma once
// The footer keys that carry a page number, and the renumberings the page edits apply to them.
// Five families carry one: PAGE (plain decimal after "PAGE") and KEYWORD_, TITLE_, LINKO_,
// LINKI_ (four zero-padded digits after the prefix, then the position). Page numbers read as
// atoi reads them; a family key too short for its four digits counts as another key. Offsets
// never change; other keys (FILE_FEATURE, STYLE_, COVER_, DIRTY, ...) are left alone.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"

#include <string>
#include <string_view>

namespace notecore {

enum class KeyFamily { Page, Keyword, Title, LinkOut, LinkIn, Other };

struct PageKey {
    KeyFamily family = KeyFamily::Other;
    int page = 0;
};

PageKey classifyFooterKey(std::string_view key);
// The key with its page number replaced (a key of another family comes back unchanged).
std::string footerKeyWithPage(std::string_view key, KeyFamily family, int page);

// The footer without page's items: they are dropped, later pages move one down.
IwFileIndexModule footerWithoutPage(const IwFileIndexModule& index, int page);
// The footer after the page at src moved to dest: the pages between shift by one; the page,
// keyword, title and outgoing-link keys follow their pages, incoming-link keys keep their
// digits, and a keyword, title or outgoing-link key of a page the footer does not list is
// dropped.
IwFileIndexModule footerWithPageMoved(const IwFileIndexModule& index, int src, int dest);
// The footer without the page-1 keyword, title and link items, each dropped one logged.
IwFileIndexModule footerWithoutFirstPageAnnotations(const IwFileIndexModule& index);

}  // namespace notecore
