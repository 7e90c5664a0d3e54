// Structured text: pages of it, text inside an area, JSON, the closest character, selection
// quads and the bidirectional classes the reader decides line directions with.

#include "closest_character.h"
#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "shared_exports.h"

#include <mupdf/ucdn.h>

using namespace pdf_engine;

extern "C" {

// This export and the next two only forward to the shared namespace, so a change to their
// behaviour belongs there.
fz_stext_page* getStextPage(MuPdfInst* inst, fz_page* page) { return shared::getStextPage(inst, page); }

void releaseStextPage(MuPdfInst*, fz_stext_page* stextPage) { shared::releaseStextPage(stextPage); }

char* getStringByStextPageRect(MuPdfInst* inst, fz_stext_page* stextPage, fz_rect area) {
    return shared::getStringByStextPageRect(inst, stextPage, area);
}

int getPageText(MuPdfInst* inst, int pageNumber, unsigned char** data, int* length) {
    return shielded("getPageText", 1, [&] {
        auto call = openDocument("getPageText", inst);
        if (!call) return 1;
        // Both pointers live outside the guarded call so that the drops after it see what was made
        // when MuPDF throws halfway: a page that fails to load leaves both null.
        fz_stext_page* text = nullptr;
        fz_output* output = nullptr;
        const bool ok = call->attempt([&](fz_context* ctx, fz_document* doc) {
            // The instance reuses one buffer for every page, so without the clear this page's JSON
            // would follow that of the page before.
            fz_clear_buffer(ctx, inst->textBuffer);
            fz_stext_options options{};
            options.flags = FZ_STEXT_PRESERVE_WHITESPACE;
            text = fz_new_stext_page_from_page_number(ctx, doc, pageNumber, &options);
            output = fz_new_output_with_buffer(ctx, inst->textBuffer);
            fz_print_stext_page_as_json(ctx, output, text, inst->scale);
            fz_close_output(ctx, output);
        });
        dropWith(call->ctx(), output, fz_drop_output);
        dropWith(call->ctx(), text, fz_drop_stext_page);
        if (!ok) {
            errorLine("cannot extract text from page %d. err: %s\n", pageNumber, call->message());
            return 1;
        }
        unsigned char* storage = nullptr;
        const size_t size = fz_buffer_storage(call->ctx(), inst->textBuffer, &storage);
        // The pointer leads into inst->textBuffer and is no copy: the caller must not free it, and
        // the next getPageText on the same instance overwrites it. A failed call returns 1 before
        // either output is written.
        if (data) *data = storage;
        if (length) *length = static_cast<int>(size);
        return 0;
    });
}

int findClosestInPage(fz_stext_page* stextPage, float x, float y) {
    return closestCharacter(stextPage, fz_point{x, y});
}

void highlightInPage(MuPdfInst* inst, fz_stext_page* stextPage, float ax, float ay, float bx, float by, fz_quad* quads,
                     int maxQuads, int* count) {
    shielded("highlightInPage", [&] {
        if (!present("highlightInPage", inst, stextPage, "structured text")) {
            // A caller that reads quads by count must find 0 here, not whatever the variable held
            // before.
            if (count) *count = 0;
            return;
        }
        const int found = onDocument("highlightInPage", inst, 0, {"highlightInPage, error: %s\n", Teardown::No},
                                     [&](fz_context* ctx, fz_document*) {
                                         return fz_highlight_selection(ctx, stextPage, fz_point{ax, ay},
                                                                       fz_point{bx, by}, quads, maxQuads);
                                     });
        if (count) *count = found;
    });
}

int getCharBidiClass(int codePoint) {
    // A negative code point gets 0, the value of UCDN_BIDI_CLASS_L, so it counts as left to right.
    return codePoint < 0 ? 0 : ucdn_get_bidi_class(static_cast<uint32_t>(codePoint));
}

int stextDirectionFromBidiClass(int bidiClass, int current) {
    switch (bidiClass) {
        case UCDN_BIDI_CLASS_L: return 1;
        case UCDN_BIDI_CLASS_R:
        case UCDN_BIDI_CLASS_AL: return -1;
        default: break;
    }
    // Digits, separators, spaces and other neutrals lie between EN and ON and keep the direction
    // so far: a space after Hebrew, with current -1, gives -1. Embedding, override and isolate
    // controls lie outside that range and give 0.
    return bidiClass >= UCDN_BIDI_CLASS_EN && bidiClass <= UCDN_BIDI_CLASS_ON ? current : 0;
}

}  // extern "C"
