// Whole-document edits: a new empty PDF, pages appended from other PDFs (as their page trees
// hold them, page_tree_walk.h), pages deleted, and the document saved through a sibling file
// (the shared body).

#include "export_frame.h"
#include "instance_context.h"
#include "page_tree_walk.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_page_access.h"
#include "shared_exports.h"

using namespace pdf_engine;

namespace {

// Appends the source's pages from firstPage on, as its page tree holds them: 0, or 1 when the
// source is unusable, needs a password or any page could not be appended (the pages that could
// stay appended).
int appendPages(const char* name, MuPdfInst* inst, const char* path, int firstPage) {
    auto call = openDocument(name, inst);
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
    PageTreeWalk walk;
    pdf_document* sourcePdf = nullptr;
    bool locked = false;
    if (!engine.attempt([&] {
            sourcePdf = requirePdfDocument(ctx, source);
            // Pages of a file that needs a password would be appended as blank ones.
            locked = pdf_needs_password(ctx, sourcePdf);
            if (!locked) walkPageTree(ctx, sourcePdf, walk);
        })) {
        errorLine("mergPdf cannot pdf_count_pages: %s\n", engine.message());
        fz_drop_document(ctx, source);
        return 1;
    }
    if (locked) errorLine("mergPdf cannot open the source: needs password\n");
    if (locked || walk.pages.empty()) {
        fz_drop_document(ctx, source);
        return 1;
    }
    int result = 0;
    pdf_graft_map* map = nullptr;
    if (!engine.attempt([&] { map = pdf_new_graft_map(ctx, target); })) result = 1;
    for (size_t i = firstPage < 0 ? 0 : static_cast<size_t>(firstPage); map && i < walk.pages.size(); ++i) {
        if (engine.attempt([&] { appendPageObject(ctx, map, target, walk.pages[i]); })) continue;
        errorLine("mergPdf cannot pdf_graft_page pages:%d, error: %s\n", static_cast<int>(i), engine.message());
        result = 1;
    }
    dropWith(ctx, map, pdf_drop_graft_map);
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
    return shielded("mergPdf", 1, [&] { return appendPages("mergPdf", inst, path, 0); });
}

int mergPdf2(MuPdfInst* inst, const char* path, int firstPage) {
    return shielded("mergPdf2", 1, [&] { return appendPages("mergPdf2", inst, path, firstPage); });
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
