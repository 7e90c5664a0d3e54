/*
 * Collects the links of a PDF page as JumpLink values that stay usable after the engine's handles
 * are released.
 */
#include "document/doc/data/page_links.h"

#include "document/doc/data/pdf_provider.h"

#include <cctype>

namespace iw::document {

// True for a leading scheme and colon: "mailto:x" passes, "#page=3" and "a/b:c" do not, nor do
// null and empty text. The casts matter because the character tests are undefined for negative
// values.
bool isExternalUri(const char* uri) {
    if (!uri || !std::isalpha(static_cast<unsigned char>(*uri))) return false;
    for (const char* c = uri + 1; *c; ++c) {
        if (*c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '+' && *c != '-' && *c != '.') return false;
    }
    return false;
}

QList<JumpLink> pdfPageLinks(PDFProvider& provider, int page, int chapterCount) {
    fz_page* handle = provider.getPage(page);
    fz_link* first = provider.getLinks(handle);
    const pdf_engine::OriginalSize size = provider.getOriginalSize(page);
    QList<JumpLink> links;
    for (pdf_engine::LinkView link(first); !link.isNull(); link = link.next()) {
        // Target pages count from 1. External links get 0, and so does a location that is not
        // found, as -1 + 1.
        const int toPage = isExternalUri(link.uri())
                               ? 0
                               : provider.pageNumberFromLocation(provider.getLinkDest(link.uri()).loc(), chapterCount) + 1;
        const pdf_engine::RectView rect = link.rect();
        const JumpLink entry{toPage, rect.x0(), rect.y0(), rect.x1(), rect.y1(),
                             QString::fromUtf8(link.uri() ? link.uri() : ""), size.width, size.height};
        // Links equal in every compared field are listed once.
        if (!links.contains(entry)) links.append(entry);
    }
    if (first) provider.releaseLinks(first);
    provider.releasePage(handle);
    return links;
}

}  // namespace iw::document
