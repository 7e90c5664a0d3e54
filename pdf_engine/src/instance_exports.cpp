// The instance's life: made, opened on a document, cleared and freed.

#include "context_ledger.h"
#include "export_frame.h"
#include "reported_version.h"

#include <cstdlib>

using namespace pdf_engine;

namespace {

// The page size that reflowable formats are laid out at.
constexpr float kLayoutWidth = 468;
constexpr float kLayoutHeight = 624;
constexpr float kLayoutEm = 13;
constexpr size_t kTextBufferCapacity = 512;

}  // namespace

extern "C" {

MuPdfInst* newMuPdfInst(void) {
    auto* inst = static_cast<MuPdfInst*>(std::calloc(1, sizeof(MuPdfInst)));
    if (inst) inst->scale = 1.0f;
    return inst;
}

void freeMuPdfInst(MuPdfInst* inst) {
    if (!inst) return;
    clearMuPDF(inst);
    std::free(inst);
}

int loadDocument(MuPdfInst* inst, const char* path) {
    return shielded("loadDocument", 1, [&] {
        debugLine("loadDocument FZ_VERSION %s", kReportedVersion);
        if (!inst) {
            errorLine("loadDocument: no instance\n");
            return 1;
        }
        // MuPDF refuses a context asked for with any version but that of its own headers.
        fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
        if (!ctx) {
            errorLine("cannot create mupdf context\n");
            return 1;
        }
        adoptContext(ctx);
        inst->context = ctx;
        inst->document = nullptr;
        inst->textBuffer = nullptr;
        inst->outline = nullptr;
        EngineCall call(ctx);
        if (!call.attempt([&] { fz_register_document_handlers(ctx); })) {
            errorLine("cannot register document handlers: %s\n", call.message());
            tearDown(inst);
            return 1;
        }
        fz_document* document = nullptr;
        fz_buffer* textBuffer = nullptr;
        const bool opened = call.attempt([&] {
            fz_set_user_css(ctx, "");
            document = fz_open_document(ctx, path);
            textBuffer = fz_new_buffer(ctx, kTextBufferCapacity);
            fz_layout_document(ctx, document, kLayoutWidth, kLayoutHeight, kLayoutEm);
        });
        inst->document = document;
        inst->textBuffer = textBuffer;
        if (!opened) {
            errorLine("cannot open document: %s\n", call.message());
            tearDown(inst);
            return 1;
        }
        return 0;
    });
}

void clearMuPDF(MuPdfInst* inst) {
    shielded("clearMuPDF", [&] {
        debugLine("clearMuPDF ");
        if (inst && inst->document) tearDown(inst);
    });
}

void setScale(MuPdfInst* inst, float scale) {
    if (inst) {
        inst->scale = scale;
    } else {
        reportNoDocument("setScale");
    }
}

}  // extern "C"
