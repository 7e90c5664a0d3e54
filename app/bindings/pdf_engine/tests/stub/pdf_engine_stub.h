#pragma once
// What the recording stand-in of libpdf_engine.so saw, and how it answers; reached through the
// export pdf_engine_stub_state of the loaded stub.

#include "pdf_engine/pdf_engine.h"

extern "C" {

struct PdfEngineStubState {
    // Status and count exports answer failure when set: needsPassword -1, getOriginalWH,
    // getPagePixmap and save 1.
    int failing;
    fz_link_dest formattedDest;
    int formatCalls;
    char createdUri[256];
    int createdPage;
    fz_rect createdRect;
    int highlightMaxQuads;
    int freedPixmaps;
};

typedef PdfEngineStubState* (*PdfEngineStubStateFunction)(void);
}
