// Links of a page and the document outline, as both engines read them.

#include "export_frame.h"
#include "handed_out.h"
#include "shared_exports.h"

namespace pdf_engine::shared {
namespace {

// Stands for both a failure and an entry without a target; real chapters and pages count from 0.
constexpr fz_location kNoLocation{-1, -1};

}  // namespace

fz_link* getLinks(MuPdfInst* inst, fz_page* page) {
    return shielded("getLinks", static_cast<fz_link*>(nullptr), [&]() -> fz_link* {
        if (!present("getLinks", inst, page, "page")) return nullptr;
        // A page without links also gives null, but leaves the instance open; an engine error
        // prints its line and tears it down.
        fz_link* links = onDocument("getLinks", inst, static_cast<fz_link*>(nullptr), kTearDown,
                                    [&](fz_context* ctx, fz_document*) { return fz_load_links(ctx, page); });
        // The ledger notes only the head of the list, and fz_drop_link frees the whole chain from
        // there. Callers must therefore release the pointer they got here, not a later link.
        return links ? handOut(inst->context, links, fz_drop_link) : nullptr;
    });
}

void releaseLinks(fz_link* links) { releaseHandedOut("releaseLinks", links, fz_drop_link); }

fz_location resolveLink(MuPdfInst* inst, fz_outline* outline) {
    return shielded("resolveLink", kNoLocation, [&] {
        debugLine("resolveLink");
        return onDocument("resolveLink", inst, kNoLocation, kTearDown, [&](fz_context* ctx, fz_document* doc) {
            // An entry that only groups its children leads nowhere.
            if (!outline || !outline->uri) return kNoLocation;
            // The two nulls decline the target's x and y, so only chapter and page come back. A
            // link that makes MuPDF raise costs the caller the open document, as the answer is
            // kTearDown.
            return fz_resolve_link(ctx, doc, outline->uri, nullptr, nullptr);
        });
    });
}

int getOutLine(MuPdfInst* inst) {
    return shielded("getOutLine", 1, [&] {
        debugLine("getOutLine");
        auto call = openDocument("getOutLine", inst);
        if (!call) return 1;
        fz_outline* outline = nullptr;
        // A document without an outline gives null and still counts as success: the export returns
        // 0 and inst->outline ends up null.
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) { outline = fz_load_outline(ctx, doc); });
        if (!ok) {
            errorLine("error: %s\n", call->message());
            tearDown(inst);  // drops the outline held before as well
            return 1;
        }
        // A second load replaces the outline of the first, which would otherwise be lost.
        dropWith(call->ctx(), inst->outline, fz_drop_outline);
        // The instance owns this outline until the next successful getOutLine or the teardown, so
        // pointers into the earlier tree are stale after a second call.
        inst->outline = outline;
        return 0;
    });
}

fz_outline* getOutLine2(MuPdfInst* inst) {
    return shielded("getOutLine2", static_cast<fz_outline*>(nullptr), [&]() -> fz_outline* {
        debugLine("getOutLine2");
        // Loads a tree of its own, apart from inst->outline: a later getOutLine does not replace
        // it, and the caller ends it with releaseOutline.
        fz_outline* outline = onDocument("getOutLine2", inst, static_cast<fz_outline*>(nullptr), kTearDown,
                                         [&](fz_context* ctx, fz_document* doc) { return fz_load_outline(ctx, doc); });
        return outline ? handOut(inst->context, outline, fz_drop_outline) : nullptr;
    });
}

void releaseOutline(fz_outline* outline) { releaseHandedOut("releaseOutline", outline, fz_drop_outline); }

}  // namespace pdf_engine::shared
