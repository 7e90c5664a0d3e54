// A recording stand-in for libepub_engine.so, built from the engine's header: a 2 x 1 page of
// RGB bytes 10 20 30 40 50 60 that stays the stub's, a page without links, statuses switched by
// the test.

#include "../stub/epub_engine_stub.h"
#include "epub_engine/epub_engine.h"

namespace {

EpubEngineStubState state;
EpubInst instance;
unsigned char samples[] = {10, 20, 30, 40, 50, 60};

}  // namespace

#define STUB_API extern "C" __attribute__((visibility("default")))

STUB_API EpubEngineStubState* epub_engine_stub_state(void) { return &state; }

STUB_API EpubInst* newEpubInst(void) { return &instance; }

STUB_API int getOriginalWH(EpubInst*, int* width, int* height) {
    if (state.failing) return 1;
    *width = 468;
    *height = 624;
    return 0;
}

STUB_API int getPagePixmap(EpubInst*, int pageNumber, unsigned char** pixels, int* width, int* height,
                           int* components) {
    state.renderedPage = pageNumber;
    if (state.failing) return 1;
    *pixels = samples;
    *width = 2;
    *height = 1;
    *components = 3;
    return 0;
}

STUB_API fz_page* getPage(EpubInst*, int) { return reinterpret_cast<fz_page*>(&instance); }

STUB_API fz_link* getLinks(EpubInst*, fz_page*) { return nullptr; }

STUB_API fz_location getLinkDest(EpubInst*, const char* uri) {
    state.linkDestUri = uri;
    return fz_location{2, 0};
}
