// The instance's life: made, opened on a book, closed and freed. Unlike the PDF engine's,
// clearMuPDF keeps the context (the pixels of the last render stay readable), and the next
// loadDocument lets the kept context go before it makes its own.

#include "engine_instance.h"
#include "export_frame.h"
#include "shared_exports.h"

#include <cstdlib>

using namespace pdf_engine;
using epub_engine::core;

extern "C" {

EpubInst* newEpubInst(void) {
    auto* inst = static_cast<EpubInst*>(std::calloc(1, sizeof(EpubInst)));
    if (inst) inst->scale = 1.0f;
    return inst;
}

void freeEpubInst(EpubInst* inst) {
    if (!inst) return;
    shielded("freeEpubInst", [&] { tearDown(core(inst)); });
    std::free(inst);
}

int loadDocument(EpubInst* inst, const char* path) {
    return shielded("loadDocument", 1, [&] {
        debugLine("loadDocument %s", epub_engine::kReportedVersion);
        // A Closed instance still has the context of its last book (and its pixels): let go.
        if (inst) tearDown(core(inst));
        return shared::loadDocument(core(inst), path, debugLine);
    });
}

void clearMuPDF(EpubInst* inst) {
    shielded("clearMuPDF", [&] {
        if (!inst || !inst->document || !inst->context) return;
        EngineCall call(inst->context);
        fz_document* document = inst->document;
        if (!call.attempt([&] { fz_drop_document(inst->context, document); })) errorLine("error: %s\n", call.message());
        inst->document = nullptr;
    });
}

void setScale(EpubInst* inst, float scale) { shared::setScale(core(inst), scale); }

}  // extern "C"
