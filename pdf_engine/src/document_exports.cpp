// Document and page queries: passwords, counts, locations, pages, sizes, rotation, metadata.

#include "export_frame.h"
#include "handed_out.h"

#include <cstdlib>
#include <cstring>

using namespace pdf_engine;

namespace {

constexpr OnEngineError kCountFailed{"cannot count number of pages: %s\n", Teardown::Yes};
constexpr OnEngineError kPlainError{"error: %s\n", Teardown::Yes};
constexpr OnEngineError kPlainErrorKept{"error: %s\n", Teardown::No};

// A /Rotate read from the page's own dictionary: integers only, negatives into 0..359.
int ownRotation(fz_context* ctx, fz_page* page) {
    pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
    if (!pdfPage) return 0;
    pdf_obj* rotate = pdf_dict_get(ctx, pdfPage->obj, PDF_NAME(Rotate));
    if (!pdf_is_int(ctx, rotate)) return 0;
    const long long degrees = pdf_to_int64(ctx, rotate);
    if (degrees >= 0) return static_cast<int>(degrees > INT32_MAX ? INT32_MAX : degrees);
    const long long turned = degrees % 360;
    return static_cast<int>(turned == 0 ? 0 : turned + 360);
}

}  // namespace

extern "C" {

int needsPassword(MuPdfInst* inst) {
    return shielded("needsPassword", -1, [&] {
        debugLine("needsPassword");
        return onDocument("needsPassword", inst, -1, {"needsPassword: %s\n", Teardown::Yes},
                          [](fz_context* ctx, fz_document* doc) { return fz_needs_password(ctx, doc); });
    });
}

int authenticatePassword(MuPdfInst* inst, const char* password) {
    return shielded("authenticatePassword", -1, [&] {
        debugLine("authenticatePassword");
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
        return onDocument("getChapterCount", inst, 0, kCountFailed,
                          [](fz_context* ctx, fz_document* doc) { return fz_count_chapters(ctx, doc); });
    });
}

int getPageByChapter(MuPdfInst* inst, int chapter) {
    return shielded("getPageByChapter", -1, [&] {
        debugLine("getPageByChapter chapter %d", chapter);
        return onDocument("getPageByChapter", inst, -1, kCountFailed, [&](fz_context* ctx, fz_document* doc) {
            return fz_count_chapter_pages(ctx, doc, chapter);
        });
    });
}

fz_location fzLocationFromPageNumber(MuPdfInst* inst, int number) {
    const fz_location none{-1, -1};
    return shielded("fzLocationFromPageNumber", none, [&] {
        return onDocument("fzLocationFromPageNumber", inst, none, kPlainErrorKept,
                          [&](fz_context* ctx, fz_document* doc) { return fz_location_from_page_number(ctx, doc, number); });
    });
}

fz_page* getPage(MuPdfInst* inst, int pageNumber) {
    return shielded("getPage", static_cast<fz_page*>(nullptr), [&]() -> fz_page* {
        debugLine("getPage pageNumber %d\n", pageNumber);
        fz_page* page = onDocument("getPage", inst, static_cast<fz_page*>(nullptr), kPlainError,
                                   [&](fz_context* ctx, fz_document* doc) { return fz_load_page(ctx, doc, pageNumber); });
        return page ? handOut(inst->context, page, fz_drop_page) : nullptr;
    });
}

void releasePage(MuPdfInst*, fz_page* page) { releaseHandedOut("releasePage", page, fz_drop_page); }

pdf_page* fromFZPage(MuPdfInst* inst, fz_page* page) {
    return shielded("fromFZPage", static_cast<pdf_page*>(nullptr), [&]() -> pdf_page* {
        if (!present("fromFZPage", page, "page")) return nullptr;
        return onDocument("fromFZPage", inst, static_cast<pdf_page*>(nullptr), kPlainError,
                          [&](fz_context* ctx, fz_document*) { return pdf_page_from_fz_page(ctx, page); });
    });
}

int getOriginalWH(MuPdfInst* inst, float* width, float* height, int pageNumber) {
    return shielded("getOriginalWH", 1, [&] {
        auto call = openDocument("getOriginalWH", inst);
        if (!call) return 1;
        fz_page* page = nullptr;
        fz_rect bounds{};
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            bounds = fz_bound_page(ctx, page);
        });
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) {
            call->fail({"cannot getOriginalWH err: %s\n", Teardown::Yes});
            return 1;
        }
        if (width) *width = bounds.x1 - bounds.x0;
        if (height) *height = bounds.y1 - bounds.y0;
        return 0;
    });
}

int getRotate(MuPdfInst* inst, int pageNumber) {
    return shielded("getRotate", 0, [&] {
        auto call = openDocument("getRotate", inst);
        if (!call) return 0;
        fz_page* page = nullptr;
        int rotation = 0;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            page = fz_load_page(ctx, doc, pageNumber);
            rotation = ownRotation(ctx, page);
        });
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) {
            call->fail(kPlainErrorKept);
            return 0;
        }
        return rotation;
    });
}

char* getMetaData(MuPdfInst* inst, const char* key) {
    return shielded("getMetaData", static_cast<char*>(nullptr), [&]() -> char* {
        debugLine("getMetaData metadata key:%s", key ? key : "(null)");
        if (!key) return nullptr;
        char value[256] = {};
        const bool found = onDocument("getMetaData", inst, false, {nullptr, Teardown::Yes},
                                      [&](fz_context* ctx, fz_document* doc) {
                                          fz_lookup_metadata(ctx, doc, key, value, sizeof value);
                                          return true;
                                      });
        if (!found) return nullptr;
        return strdup(value);
    });
}

}  // extern "C"
