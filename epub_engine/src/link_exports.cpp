// Links of a page and the table of contents; a link's uri resolves to a location of the book.

#include "engine_instance.h"
#include "export_frame.h"
#include "shared_exports.h"

#include <cstdlib>

using namespace pdf_engine;
using epub_engine::core;

namespace {

// Chapters and pages count from 0, so -1 cannot be a real location.
constexpr fz_location kNoLocation{-1, -1};
constexpr size_t kOutlineBlockSize = 64;

}  // namespace

extern "C" {

fz_link* getLinks(EpubInst* inst, fz_page* page) { return shared::getLinks(core(inst), page); }

void releaseLinks(EpubInst*, fz_link* links) { shared::releaseLinks(links); }

fz_location getLinkDest(EpubInst* inst, const char* uri) {
    return shielded("getLinkDest", kNoLocation, [&] {
        if (!present("getLinkDest", core(inst), uri, "uri")) return kNoLocation;
        // An engine error while resolving empties the instance, so one bad uri can cost the caller
        // the open book until the next loadDocument.
        return onDocument("getLinkDest", core(inst), kNoLocation, {"error: %s\n", Teardown::Yes},
                          [&](fz_context* ctx, fz_document* doc) {
                              // The two nulls decline the x and y position inside the page; only
                              // chapter and page are returned.
                              return fz_resolve_link(ctx, doc, uri, nullptr, nullptr);
                          });
    });
}

fz_location resolveLink(EpubInst* inst, fz_outline* outline) { return shared::resolveLink(core(inst), outline); }

// This outline stays with the instance; only one from getOutLine2 is the caller's to pass to
// releaseOutline.
int getOutLine(EpubInst* inst) { return shared::getOutLine(core(inst)); }

fz_outline* getOutLine2(EpubInst* inst) { return shared::getOutLine2(core(inst)); }

void releaseOutline(EpubInst*, fz_outline* outline) { shared::releaseOutline(outline); }

void* newEpubOutLine(void) { return std::calloc(1, kOutlineBlockSize); }

}  // extern "C"
