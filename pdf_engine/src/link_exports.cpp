// Links of a page and the document outline: reading, resolving, formatting, creating and
// deleting.

#include "engine_text.h"
#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "shared_exports.h"

#include <cstdlib>

using namespace pdf_engine;

extern "C" {

fz_link* getLinks(MuPdfInst* inst, fz_page* page) { return shared::getLinks(inst, page); }

// The instance is not used; the links alone are enough to release them.
void releaseLinks(MuPdfInst*, fz_link* links) { shared::releaseLinks(links); }

// A missing uri and an engine error both give MuPDF's "none" destination, so callers test the
// destination's type instead of a status. Unlike the link edits below, an engine error here is
// handled with kTearDown, so the instance may no longer have its document afterwards.
fz_link_dest getLinkDest(MuPdfInst* inst, const char* uri) {
    const fz_link_dest none = fz_make_link_dest_none();
    return shielded("getLinkDest", none, [&] {
        if (!present("getLinkDest", inst, uri, "uri")) return none;
        return onDocument("getLinkDest", inst, none, kTearDown,
                          [&](fz_context* ctx, fz_document* doc) { return fz_resolve_link_dest(ctx, doc, uri); });
    });
}

fz_location resolveLink(MuPdfInst* inst, fz_outline* outline) { return shared::resolveLink(inst, outline); }

// Turns a destination into a uri, the reverse of getLinkDest. The result is a heap copy of the
// engine's string, or null on failure; an error leaves the document open.
char* formatLinkURI(MuPdfInst* inst, fz_link_dest dest) {
    return shielded("formatLinkURI", static_cast<char*>(nullptr), [&] {
        debugLine("formatLinkURI");
        char* uri = onDocument("formatLinkURI", inst, static_cast<char*>(nullptr), {"error: %s\n", Teardown::No},
                               [&](fz_context* ctx, fz_document* doc) {
                                   return heapCopyOfEngineText(ctx, fz_format_link_uri(ctx, doc, dest));
                               });
        if (uri) errorLine("formatLinkURI uri:%s\n", uri);
        return uri;
    });
}

// Returns 1 when the link was made and 0 on failure, the opposite of exports such as setMetadata,
// where 0 means success.
int createLink(MuPdfInst* inst, int pageNumber, fz_rect rect, const char* uri) {
    return shielded("createLink", 0, [&] {
        debugLine("createLink");
        // The uri has not been checked yet, and a null passed to %s is undefined, so a placeholder
        // is printed.
        debugLine("createLink uri:%s\n", uri ? uri : "(null)");
        debugLine("createLink page_num:%d\n", pageNumber);
        debugLine("createLink 1 rect x0:%f, y0:%f, x1:%f, y1:%f\n", rect.x0, rect.y0, rect.x1, rect.y1);
        auto call = openDocument("createLink", inst);
        if (!call) return 0;
        fz_page* page = nullptr;
        fz_link* link = nullptr;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            // Raised inside the attempt so that a missing uri takes the same route as an engine
            // error: cleanup, the debug line, then 0.
            if (!uri) fz_throw(ctx, FZ_ERROR_GENERIC, "no uri");
            page = fz_load_page(ctx, doc, pageNumber);
            link = fz_create_link(ctx, page, rect, uri);
            debugLine("createLink link rect x0:%f, y0:%f, x1:%f, y1:%f\n", link->rect.x0, link->rect.y0, link->rect.x1,
                      link->rect.y1);
            debugLine("createLink refs:%d\n", link->refs);
            debugLine("createLink uri:%s\n", link->uri ? link->uri : "(null)");
        });
        // Both drops run on success and on failure, whichever of the two was made. They release
        // only the references taken here, the link before the page it was created on.
        dropWith(call->ctx(), link, fz_drop_link);
        dropWith(call->ctx(), page, fz_drop_page);
        if (!ok) {
            // Failure writes just this debug line; neither fail nor tearDown is called, so the
            // document stays open.
            debugLine("createLink error page:%d", pageNumber);
            return 0;
        }
        return 1;
    });
}

// The link should be one read from this same page, as the engine looks for it among the page's own
// links. There is no return value, so a failure shows only in the log.
void deleteLink(MuPdfInst* inst, fz_page* page, fz_link* link) {
    shielded("deleteLink", [&] {
        debugLine("deleteLink");
        if (!present("deleteLink", inst, page, "page") || !present("deleteLink", inst, link, "link")) return;
        onDocument("deleteLink", inst, {"error: %s\n", Teardown::No},
                   [&](fz_context* ctx, fz_document*) { fz_delete_link(ctx, page, link); });
    });
}

int getOutLine(MuPdfInst* inst) { return shared::getOutLine(inst); }

fz_outline* getOutLine2(MuPdfInst* inst) { return shared::getOutLine2(inst); }

void releaseOutline(MuPdfInst*, fz_outline* outline) { shared::releaseOutline(outline); }

// A single zeroed node from calloc, made without an engine context: its title, uri and neighbour
// pointers are null. The result itself is null when memory runs out.
fz_outline* newMuPdfOutLine(void) { return static_cast<fz_outline*>(std::calloc(1, sizeof(fz_outline))); }

}  // extern "C"
