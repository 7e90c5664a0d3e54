// Book and page queries: passwords, counts, pages, the page size and metadata.

#include "engine_instance.h"
#include "export_frame.h"
#include "shared_exports.h"

using namespace pdf_engine;
using epub_engine::core;

extern "C" {

int needsPassword(EpubInst* inst) { return shared::needsPassword(core(inst)); }

int authenticatePassword(EpubInst* inst, const char* password) {
    return shared::authenticatePassword(core(inst), password);
}

int getPageCount(EpubInst* inst) { return shared::getPageCount(core(inst)); }

int getChapterCount(EpubInst* inst) { return shared::getChapterCount(core(inst)); }

int getPageByChapter(EpubInst* inst, int chapter) { return shared::getPageByChapter(core(inst), chapter); }

fz_page* getPage(EpubInst* inst, int pageNumber) { return shared::getPage(core(inst), pageNumber); }

// The instance is not used, so a page can be released even when its instance is already Empty or
// Closed.
void releasePage(EpubInst*, fz_page* page) { shared::releasePage(page); }

pdf_page* fromFZPage(EpubInst* inst, fz_page* page) {
    debugLine("fromFZPage \n");
    // The result is part of page and must not be used after that page is released.
    return shared::fromFZPage(core(inst), page);
}

int getOriginalWH(EpubInst* inst, int* width, int* height) {
    fz_rect bounds{};
    // Page 0 stands for the whole book, which holds because the layout gives its pages one size;
    // pages of a PDF may differ.
    if (shared::measurePage(core(inst), 0, bounds) != 0) return 1;
    // The cast drops the fraction: a width of 467.9 gives 467. Either pointer may be null when
    // that side is not wanted.
    if (width) *width = static_cast<int>(bounds.x1 - bounds.x0);
    if (height) *height = static_cast<int>(bounds.y1 - bounds.y0);
    return 0;
}

char* getMetaData(EpubInst* inst, const char* key) { return shared::getMetaData(core(inst), key); }

}  // extern "C"
