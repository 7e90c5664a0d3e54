// Annotations and saving, for PDF documents opened through this library: the PDF engine's
// bodies, with only the modification date set on new marks and no status from save.

#include "engine_instance.h"
#include "export_frame.h"
#include "shared_exports.h"

using namespace pdf_engine;
using epub_engine::core;

namespace {

// Handed to the core as the answer for a quad whose bounds cannot be read.
constexpr fz_rect kZeroRect{0, 0, 0, 0};

}  // namespace

extern "C" {

// Starts the walk; pdfNextAnnot continues it, given the annotation returned before.
pdf_annot* pdfFirstAnnot(EpubInst* inst, pdf_page* page) {
    debugLine("pdfFirstAnnot \n");
    return shared::pdfFirstAnnot(core(inst), page);
}

pdf_annot* pdfNextAnnot(EpubInst* inst, pdf_annot* annot) { return shared::pdfNextAnnot(core(inst), annot); }

// Uses neither argument, so it works without an open document, and its answer says nothing about
// the annotation.
int pdfAnnotHasRect(EpubInst*, pdf_annot*) {
    debugLine("pdfAnnotHasRect \n");
    return -1;
}

int pdfQuadPointCount(EpubInst* inst, pdf_annot* annot) { return shared::pdfQuadPointCount(core(inst), annot); }

fz_rect getRectFromPdfAnnotQuadPoint(EpubInst* inst, pdf_annot* annot, int index) {
    // The failure value is itself a valid rectangle, so callers should keep index below
    // pdfQuadPointCount instead of judging by the result.
    return shared::getRectFromPdfAnnotQuadPoint(core(inst), annot, index, kZeroRect);
}

void deleteAnnotationByType(EpubInst* inst, int pageNumber, fz_rect* rects, int count, int type) {
    shared::deleteAnnotationByType(core(inst), pageNumber, rects, count, type);
}

int setAnnotationContents(EpubInst* inst, int pageNumber, fz_rect* rects, int count, const char* text, int type) {
    return shared::setAnnotationContents(core(inst), pageNumber, rects, count, text, type);
}

int setHighlightOrUnderline(EpubInst* inst, int pageNumber, const char* text, fz_quad* quads, int count, int type,
                            int colorType) {
    // The pair holds the creation date, left out, and then the fixed modification date, so a mark
    // does not tell when it was really made.
    return shared::setHighlightOrUnderline(core(inst), pageNumber, text, quads, count, type, colorType,
                                           {std::nullopt, shared::kMarkModificationDate});
}

// Returns nothing, so a failure shows only in the output lines.
void save(EpubInst* inst, const char* path) { shared::save(core(inst), path); }

}  // extern "C"
