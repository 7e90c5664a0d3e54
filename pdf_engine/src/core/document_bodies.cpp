// Document and page queries shared by the engines: passwords, counts, pages, sizes, metadata.

#include "export_frame.h"
#include "handed_out.h"
#include "shared_exports.h"

#include <cstdlib>
#include <cstring>

namespace pdf_engine::shared {
namespace {

// Shared by the document, chapter and chapter-page counts, so an engine error in any of the three
// prints the same line and empties the instance.
constexpr OnEngineError kCountFailed{"cannot count number of pages: %s\n", Teardown::Yes};

}  // namespace

int needsPassword(MuPdfInst* inst) {
    return shielded("needsPassword", -1, [&] {
        debugLine("needsPassword");
        // The -1 for a missing document or an engine error is non-zero too, so callers must
        // compare against it before reading the result as yes or no.
        return onDocument("needsPassword", inst, -1, {"needsPassword: %s\n", Teardown::Yes},
                          [](fz_context* ctx, fz_document* doc) { return fz_needs_password(ctx, doc); });
    });
}

int authenticatePassword(MuPdfInst* inst, const char* password) {
    return shielded("authenticatePassword", -1, [&] {
        debugLine("authenticatePassword");
        // A wrong password is an ordinary 0 from MuPDF, not an engine error: the instance stays
        // open and another password can be tried. Only a raised error tears it down.
        return onDocument("authenticatePassword", inst, -1, {"authenticatePassword: %s\n", Teardown::Yes},
                          [&](fz_context* ctx, fz_document* doc) {
                              return fz_authenticate_password(ctx, doc, password ? password : "");
                          });
    });
}

int getPageCount(MuPdfInst* inst) {
    return shielded("getPageCount", -1, [&] {
        debugLine("getPageCount ");
        return onDocument("getPageCount", inst, -1, kCountFailed,
                          [](fz_context* ctx, fz_document* doc) { return fz_count_pages(ctx, doc); });
    });
}

int getChapterCount(MuPdfInst* inst) {
    return shielded("getChapterCount", 0, [&] {
        debugLine("getChapterCount");
        // Failure reads as 0 here, while the page and chapter-page counts answer -1.
        return onDocument("getChapterCount", inst, 0, kCountFailed,
                          [](fz_context* ctx, fz_document* doc) { return fz_count_chapters(ctx, doc); });
    });
}

int getPageByChapter(MuPdfInst* inst, int chapter) {
    return shielded("getPageByChapter", -1, [&] {
        debugLine("getPageByChapter chapter %d", chapter);
        return onDocument("getPageByChapter", inst, -1, kCountFailed, [&](fz_context* ctx, fz_document* doc) {
            // Counts the pages inside one chapter, numbered from 0; the result is not a page
            // number.
            return fz_count_chapter_pages(ctx, doc, chapter);
        });
    });
}

fz_page* getPage(MuPdfInst* inst, int pageNumber) {
    return shielded("getPage", static_cast<fz_page*>(nullptr), [&]() -> fz_page* {
        debugLine("getPage pageNumber %d\n", pageNumber);
        fz_page* page = onDocument("getPage", inst, static_cast<fz_page*>(nullptr), kTearDown,
                                   [&](fz_context* ctx, fz_document* doc) { return fz_load_page(ctx, doc, pageNumber); });
        // The null test must come before inst->context is read: page is null when inst itself is
        // null, and after an engine error the teardown has already cleared the context.
        return page ? handOut(inst->context, page, fz_drop_page) : nullptr;
    });
}

void releasePage(fz_page* page) { releaseHandedOut("releasePage", page, fz_drop_page); }

pdf_page* fromFZPage(MuPdfInst* inst, fz_page* page) {
    return shielded("fromFZPage", static_cast<pdf_page*>(nullptr), [&]() -> pdf_page* {
        if (!present("fromFZPage", inst, page, "page")) return nullptr;
        // MuPDF answers null without raising for a page of another format, so a null result can
        // leave the instance open. The result is the same page under its PDF type, not a new hold:
        // it is not noted in the ledger and lives only as long as the page passed in.
        return onDocument("fromFZPage", inst, static_cast<pdf_page*>(nullptr), kTearDown,
                          [&](fz_context* ctx, fz_document*) { return pdf_page_from_fz_page(ctx, page); });
    });
}

int measurePage(MuPdfInst* inst, int pageNumber, fz_rect& bounds) {
    return shielded("getOriginalWH", 1, [&] {
        auto call = openDocument("getOriginalWH", inst);
        if (!call) return 1;
        fz_page* page = nullptr;
        fz_rect measured{};
        // The page is stored outside the adapter before it is measured, so when fz_bound_page
        // raises, the loaded page can still be dropped below.
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            measured = fz_bound_page(ctx, page);
        });
        // Must run before fail(): the teardown there sets the instance's context to null, and
        // call->ctx() reads it from the instance.
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) {
            call->fail({"cannot getOriginalWH err: %s\n", Teardown::Yes});
            return 1;
        }
        // Written only on success; after a return of 1 the caller's bounds hold whatever they held
        // before.
        bounds = measured;
        return 0;
    });
}

char* getMetaData(MuPdfInst* inst, const char* key) {
    return shielded("getMetaData", static_cast<char*>(nullptr), [&]() -> char* {
        debugLine("getMetaData metadata key:%s", key ? key : "(null)");
        // A null key returns before the instance is checked, so it prints no error line and tears
        // nothing down.
        if (!key) return nullptr;
        char value[256] = {};
        const bool found = onDocument("getMetaData", inst, false, {nullptr, Teardown::Yes},
                                      [&](fz_context* ctx, fz_document* doc) {
                                          // The lookup's return value is ignored: an unknown key
                                          // leaves the buffer empty and yields an empty string,
                                          // not null. The buffer holds 255 bytes and the
                                          // terminator, so a 300-byte value comes back as its
                                          // first 255 bytes.
                                          fz_lookup_metadata(ctx, doc, key, value, sizeof value);
                                          return true;
                                      });
        if (!found) return nullptr;
        // The copy comes from malloc, so the caller releases it with free(), and it stays valid
        // after the instance is torn down.
        return strdup(value);
    });
}

}  // namespace pdf_engine::shared
