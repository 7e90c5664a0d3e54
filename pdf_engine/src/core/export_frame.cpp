/*
 * Decides whether an instance can be worked on and empties it when it no longer can. openDocument
 * and the present overload that takes an instance rest on isOpen and print their own error line,
 * so a caller only has to return its failure value. tearDown leaves the context null, which makes
 * isOpen false for later calls.
 */
#include "export_frame.h"

#include "context_ledger.h"

namespace pdf_engine {

bool isOpen(const MuPdfInst* inst) { return inst && inst->context && inst->document; }

void tearDown(MuPdfInst* inst) {
    fz_context* ctx = inst->context;
    // inst must not be null, but a second teardown of the same instance ends here.
    if (!ctx) return;
    EngineCall call(ctx);
    // Nothing here is expected to raise; should a damaged document's drop do so, the rest is
    // still let go and the context still retired.
    call.attempt([&] { fz_drop_outline(ctx, inst->outline); });
    call.attempt([&] { fz_drop_buffer(ctx, inst->textBuffer); });
    call.attempt([&] { fz_drop_pixmap(ctx, inst->pixmap); });
    call.attempt([&] { fz_drop_document(ctx, inst->document); });
    inst->outline = nullptr;
    inst->textBuffer = nullptr;
    inst->pixmap = nullptr;
    inst->document = nullptr;
    inst->context = nullptr;
    // Comes last because the drops above need a live context, and this call may drop it at once.
    retireContext(ctx);
}

void reportNoDocument(const char* name) { errorLine("%s: no open document\n", name); }

bool present(const char* name, const void* argument, const char* what) {
    if (argument) return true;
    errorLine("%s: no %s\n", name, what);
    return false;
}

bool present(const char* name, const MuPdfInst* inst, const void* argument, const char* what) {
    if (isOpen(inst)) return present(name, argument, what);
    reportNoDocument(name);
    return false;
}

std::optional<DocumentCall> openDocument(const char* name, MuPdfInst* inst) {
    if (!isOpen(inst)) {
        reportNoDocument(name);
        return std::nullopt;
    }
    // The constructor reads inst->context, so it must follow the check.
    return DocumentCall(inst);
}

}  // namespace pdf_engine
