// Document and page queries: passwords, counts, locations, pages, sizes, rotation; metadata read and set.

#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_page_access.h"
#include "shared_exports.h"

using namespace pdf_engine;

extern "C" {

int needsPassword(MuPdfInst* inst) { return shared::needsPassword(inst); }

int authenticatePassword(MuPdfInst* inst, const char* password) { return shared::authenticatePassword(inst, password); }

int getPageCount(MuPdfInst* inst) { return shared::getPageCount(inst); }

int getChapterCount(MuPdfInst* inst) { return shared::getChapterCount(inst); }

int getPageByChapter(MuPdfInst* inst, int chapter) { return shared::getPageByChapter(inst, chapter); }

// Failure is reported as chapter -1, page -1, because {0, 0} is a real location, the first page of
// the first chapter.
fz_location fzLocationFromPageNumber(MuPdfInst* inst, int number) {
    const fz_location none{-1, -1};
    return shielded("fzLocationFromPageNumber", none, [&] {
        return onDocument("fzLocationFromPageNumber", inst, none, kKeepOpen,
                          [&](fz_context* ctx, fz_document* doc) { return fz_location_from_page_number(ctx, doc, number); });
    });
}

fz_page* getPage(MuPdfInst* inst, int pageNumber) { return shared::getPage(inst, pageNumber); }

// The instance is ignored, so it may be null; the parameter only keeps the exported signature.
void releasePage(MuPdfInst*, fz_page* page) { shared::releasePage(page); }

pdf_page* fromFZPage(MuPdfInst* inst, fz_page* page) { return shared::fromFZPage(inst, page); }

// Returns 0 on success and 1 when the page could not be measured, in which case neither output is
// written. Either output pointer may be null if the caller wants just one side. The size is a
// difference of edges, as a page box need not start at the origin: x0 = 10 and x1 = 605 give a
// width of 595.
int getOriginalWH(MuPdfInst* inst, float* width, float* height, int pageNumber) {
    fz_rect bounds{};
    if (shared::measurePage(inst, pageNumber, bounds) != 0) return 1;
    if (width) *width = bounds.x1 - bounds.x0;
    if (height) *height = bounds.y1 - bounds.y0;
    return 0;
}

// The page's rotation, or 0 on failure, so a caller cannot tell an unrotated page from an error by
// the result alone.
int getRotate(MuPdfInst* inst, int pageNumber) {
    return shielded("getRotate", 0, [&] {
        auto call = openDocument("getRotate", inst);
        if (!call) return 0;
        // Declared outside the attempt: if reading the rotation raises after the page was loaded,
        // the page is still dropped below.
        fz_page* page = nullptr;
        int rotation = 0;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            rotation = ownRotation(ctx, page);
        });
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) {
            // kKeepOpen is passed because one unreadable page is no reason to give up the open
            // document.
            call->fail(kKeepOpen);
            return 0;
        }
        return rotation;
    });
}

char* getMetaData(MuPdfInst* inst, const char* key) { return shared::getMetaData(inst, key); }

// Returns 0 once the value is set and 1 otherwise.
int setMetadata(MuPdfInst* inst, const char* key, const char* value) {
    return shielded("setMetadata", 1, [&] {
        return onDocument("setMetadata", inst, 1, kKeepOpen, [&](fz_context* ctx, fz_document* doc) {
            // A null key or value is refused here, before the engine sees it, with the same 1 that
            // an engine error gives. An empty value is not null and goes through.
            if (!key || !value) return 1;
            fz_set_metadata(ctx, doc, key, value);
            return 0;
        });
    });
}

}  // extern "C"
