// A context for an instance and the document opened and laid out in it.

#include "instance_context.h"

#include "context_ledger.h"
#include "engine_output.h"
#include "export_frame.h"
#include "shared_exports.h"

namespace pdf_engine {
namespace {

// The page size that reflowable formats are laid out at.
constexpr float kLayoutWidth = 468;
constexpr float kLayoutHeight = 624;
constexpr float kLayoutEm = 13;
constexpr size_t kTextBufferCapacity = 512;

}  // namespace

bool startInstanceContext(MuPdfInst* inst, void (*report)(const char* format, ...)) {
    // MuPDF refuses a context asked for with any version but that of its own headers.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (!ctx) {
        report("cannot create mupdf context\n");
        return false;
    }
    adoptContext(ctx);
    routeEngineMessages(ctx);
    inst->context = ctx;
    inst->document = nullptr;
    inst->textBuffer = nullptr;
    inst->pixmap = nullptr;
    inst->outline = nullptr;
    EngineCall call(ctx);
    if (!call.attempt([&] { fz_register_document_handlers(ctx); })) {
        report("cannot register document handlers: %s\n", call.message());
        tearDown(inst);
        return false;
    }
    return true;
}

namespace shared {

int loadDocument(MuPdfInst* inst, const char* path, LineWriter report) {
    if (!inst) {
        errorLine("loadDocument: no instance\n");
        return 1;
    }
    if (!startInstanceContext(inst, report)) return 1;
    fz_context* ctx = inst->context;
    EngineCall call(ctx);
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
        report("cannot open document: %s\n", call.message());
        tearDown(inst);
        return 1;
    }
    return 0;
}

void setScale(MuPdfInst* inst, float scale) {
    if (inst) {
        inst->scale = scale;
    } else {
        reportNoDocument("setScale");
    }
}

}  // namespace shared
}  // namespace pdf_engine
