#pragma once
// The links of one page of a document open in a thread's PDFProvider, as JumpLinks: the target
// page from 1 (0 for a link that leaves the document), the rectangle and uri, and the page's size.

#include "document/doc/bean/jump_link.h"

#include <QList>

namespace iw::document {

class PDFProvider;

// A uri with a scheme ("https:", "mailto:") leads out of the document. The engine resolves such
// a uri to the document's first page, so the scheme decides, as the engine's own test does.
bool isExternalUri(const char* uri);

// In the order of the page's link chain, each link once.
QList<JumpLink> pdfPageLinks(PDFProvider& provider, int page, int chapterCount);

}  // namespace iw::document
