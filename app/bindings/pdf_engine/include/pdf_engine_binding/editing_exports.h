#pragma once
// The function types of the engine's page-editing, annotation, merging and saving exports,
// which the library of this build does not export yet: the binding looks them up like every
// other export and a call fails naming the missing symbol. Only their types are declared here;
// nothing defines or calls them directly.

#include "pdf_engine/pdf_engine.h"

extern "C" {
int addBitmap(MuPdfInst* inst, const char* imagePath, int pageNumber, int repairWidth, int repairHeight);
void setHighlightOrUnderline(MuPdfInst* inst, int pageNumber, const char* text, fz_quad* quads, int count, int type,
                             int colorType);
void deleteAnnotationByType(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, int type);
int setAnnotationContents(MuPdfInst* inst, int pageNumber, fz_rect* rects, int count, const char* text, int type);
int save(MuPdfInst* inst, const char* path);
int pdfCloneWithPages(const char* dstPath, const char* srcPath, const char* pages, const char* password);
CHighlightInfos testAnnot(MuPdfInst* inst);
void freeHighlightInfos(CHighlightInfos infos);
int newDocument(MuPdfInst* inst);
int mergPdf(MuPdfInst* inst, const char* path);
}
