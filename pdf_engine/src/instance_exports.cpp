// The instance's life: made, opened on a document, cleared and freed.

#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "reported_version.h"
#include "shared_exports.h"

#include <cstdlib>

using namespace pdf_engine;

extern "C" {

// calloc leaves the context and document pointers null, which is how the other exports recognise
// an instance with nothing open. The scale needs its own line, since zeroed memory would make it
// 0.
MuPdfInst* newMuPdfInst(void) {
    auto* inst = static_cast<MuPdfInst*>(std::calloc(1, sizeof(MuPdfInst)));
    if (inst) inst->scale = 1.0f;
    return inst;
}

// Clearing must come before free, because it reads the instance to find what to tear down. Null is
// accepted.
void freeMuPdfInst(MuPdfInst* inst) {
    if (!inst) return;
    clearMuPDF(inst);
    std::free(inst);
}

int loadDocument(MuPdfInst* inst, const char* path) {
    return shielded("loadDocument", 1, [&] {
        debugLine("loadDocument FZ_VERSION %s", kReportedVersion);
        return shared::loadDocument(inst, path, errorLine);
    });
}

void clearMuPDF(MuPdfInst* inst) {
    shielded("clearMuPDF", [&] {
        debugLine("clearMuPDF ");
        // Without a document there is nothing to tear down, so a fresh instance passes through
        // unchanged.
        if (inst && inst->document) tearDown(inst);
    });
}

void setScale(MuPdfInst* inst, float scale) { shared::setScale(inst, scale); }

}  // extern "C"
