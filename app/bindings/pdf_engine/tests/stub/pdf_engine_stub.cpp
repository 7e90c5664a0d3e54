// A recording stand-in for libpdf_engine.so, built from the engine's header: a 2 x 2 page of
// RGB bytes 10 20 30 ..., statuses switched by the test, and the arguments of the link and
// highlight exports kept. It has no mergPdf, like the library of this build.

#include "../stub/pdf_engine_stub.h"
#include "pdf_engine_binding/editing_exports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

PdfEngineStubState state;
MuPdfInst instance;

}  // namespace

#define STUB_API extern "C" __attribute__((visibility("default")))

STUB_API PdfEngineStubState* pdf_engine_stub_state(void) { return &state; }

STUB_API MuPdfInst* newMuPdfInst(void) { return &instance; }
STUB_API void freeMuPdfInst(MuPdfInst*) {}
STUB_API int needsPassword(MuPdfInst*) { return state.failing ? -1 : 0; }
STUB_API int getOriginalWH(MuPdfInst*, float* width, float* height, int) {
    if (state.failing) return 1;
    *width = 612;
    *height = 792;
    return 0;
}

STUB_API int getPagePixmap(MuPdfInst*, int, unsigned char** pixels, int* width, int* height, int* components, float) {
    if (state.failing) return 1;
    *width = 2;
    *height = 2;
    *components = 3;
    *pixels = static_cast<unsigned char*>(std::malloc(12));
    for (int i = 0; i < 12; ++i) (*pixels)[i] = static_cast<unsigned char>(10 * (i + 1));
    return 0;
}

STUB_API void freePagePixmap(unsigned char* pixels) {
    if (pixels) ++state.freedPixmaps;
    std::free(pixels);
}

STUB_API char* formatLinkURI(MuPdfInst*, fz_link_dest dest) {
    state.formattedDest = dest;
    ++state.formatCalls;
    char* uri = static_cast<char*>(std::malloc(32));
    std::snprintf(uri, 32, "#page=%d&view=Fit", dest.loc.page + 1);
    return uri;
}

STUB_API int createLink(MuPdfInst*, int pageNumber, fz_rect rect, const char* uri) {
    state.createdPage = pageNumber;
    state.createdRect = rect;
    std::snprintf(state.createdUri, sizeof state.createdUri, "%s", uri);
    return 1;
}

STUB_API void highlightInPage(MuPdfInst*, fz_stext_page*, float, float, float, float, fz_quad*, int maxQuads,
                              int* count) {
    state.highlightMaxQuads = maxQuads;
    *count = 0;
}

STUB_API int save(MuPdfInst*, const char*) { return state.failing ? 1 : 0; }

STUB_API int pdfCloneWithPages(const char*, const char*, const char*, const char*) { return 0; }
