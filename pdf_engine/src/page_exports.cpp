// Whole-document edits: a new empty PDF, pages appended from other PDFs, pages deleted, and the
// document saved through a sibling file (the shared body).

#include "export_frame.h"
#include "instance_context.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_page_access.h"
#include "shared_exports.h"

using namespace pdf_engine;

namespace {

constexpr OnEngineError kKeepOpen{"error: %s\n", Teardown::No};

// Appends the source's pages from firstPage on: 0, or 1 when the source is unusable or any
// page could not be appended (the pages that could stay appended).
int appendPages(MuPdfInst* inst, const char* path, int firstPage) {
    auto call = openDocument("mergPdf", inst);
    if (!call) return 1;
    fz_context* ctx = call->ctx();
    pdf_document* target = nullptr;
    if (!call->attempt([&](fz_context* c, fz_document* doc) { target = requirePdfDocument(c, doc); })) {
        call->fail(kKeepOpen);
        return 1;
    }
    fz_document* source = nullptr;
    EngineCall engine(ctx);
    if (!engine.attempt([&] { source = fz_open_document(ctx, path ? path : ""); })) {
        errorLine("mergPdf cannot register document handlers: %s\n", engine.message());
        return 1;
    }
    int count = 0;
    pdf_document* sourcePdf = nullptr;
    if (!engine.attempt([&] {
            sourcePdf = requirePdfDocument(ctx, source);
            count = pdf_count_pages(ctx, sourcePdf);
        })) {
        errorLine("mergPdf cannot pdf_count_pages: %s\n", engine.message());
        fz_drop_document(ctx, source);
        return 1;
    }
    if (count == 0) {
        fz_drop_document(ctx, source);
        return 1;
    }
    int result = 0;
    for (int i = firstPage < 0 ? 0 : firstPage; i < count; ++i) {
        if (engine.attempt([&] { pdf_graft_page(ctx, target, -1, sourcePdf, i); })) continue;
        errorLine("mergPdf cannot pdf_graft_page pages:%d, error: %s\n", i, engine.message());
        result = 1;
    }
    fz_drop_document(ctx, source);
    return result;
}

}  // namespace

extern "C" {

int newDocument(MuPdfInst* inst) {
    return shielded("newDocument", 1, [&] {
        debugLine("newDocument");
        if (!present("newDocument", inst, "instance")) return 1;
        if (!startInstanceContext(inst, errorLine)) return 1;
        fz_context* ctx = inst->context;
        EngineCall call(ctx);
        pdf_document* created = nullptr;
        if (!call.attempt([&] { created = pdf_create_document(ctx); })) {
            errorLine("cannot create document: %s\n", call.message());
            tearDown(inst);
            return 1;
        }
        inst->document = &created->super;
        return 0;
    });
}

int mergPdf(MuPdfInst* inst, const char* path) {
    return shielded("mergPdf", 1, [&] { return appendPages(inst, path, 0); });
}

int mergPdf2(MuPdfInst* inst, const char* path, int firstPage) {
    return shielded("mergPdf2", 1, [&] { return appendPages(inst, path, firstPage); });
}

void deletePage(MuPdfInst* inst, int start, int end) {
    shielded("deletePage", [&] {
        onDocument("deletePage", inst, kKeepOpen, [&](fz_context* ctx, fz_document* doc) {
            pdf_delete_page_range(ctx, requirePdfDocument(ctx, doc), start, end);
        });
    });
}

int save(MuPdfInst* inst, const char* path) {
    debugLine("save:path %s", path ? path : "(null)");
    return shared::save(inst, path);
}

}  // extern "C"
