#pragma once
// PdfEngineBindings: the calling thread's door to libpdf_engine.so. Each thread has its own
// object (forThread), which opens the library from the native-library folder on the first call
// of any entry and looks each export up on the first call of its entry, keeping both. A failed
// open or lookup throws NativeLibraryError naming the path or the symbol and keeps nothing, so
// the next call tries again. Instances and everything made from them stay on their thread.

#include "native_library/bound_export.h"
#include "native_library/thread_library.h"
#include "pdf_engine/pdf_engine.h"

namespace iw {

#define IW_PDF_ENGINE_EXPORT(name) BoundExport<decltype(&::name)> name{library_, #name}

class PdfEngineBindings {
public:
    static constexpr const char* kLibraryName = "libpdf_engine.so";

    // The calling thread's bindings.
    static PdfEngineBindings& forThread();

    PdfEngineBindings();
    PdfEngineBindings(const PdfEngineBindings&) = delete;
    PdfEngineBindings& operator=(const PdfEngineBindings&) = delete;

    ThreadLibrary& library() { return library_; }

private:
    ThreadLibrary library_;

public:
    IW_PDF_ENGINE_EXPORT(newMuPdfInst);
    IW_PDF_ENGINE_EXPORT(loadDocument);
    IW_PDF_ENGINE_EXPORT(getPageCount);
    IW_PDF_ENGINE_EXPORT(getChapterCount);
    IW_PDF_ENGINE_EXPORT(findClosestInPage);
    IW_PDF_ENGINE_EXPORT(stextDirectionFromBidiClass);
    IW_PDF_ENGINE_EXPORT(getCharBidiClass);
    IW_PDF_ENGINE_EXPORT(highlightInPage);
    IW_PDF_ENGINE_EXPORT(getPageByChapter);
    IW_PDF_ENGINE_EXPORT(fzLocationFromPageNumber);
    IW_PDF_ENGINE_EXPORT(deleteLink);
    IW_PDF_ENGINE_EXPORT(resolveLink);
    IW_PDF_ENGINE_EXPORT(getLinkDest);
    IW_PDF_ENGINE_EXPORT(authenticatePassword);
    IW_PDF_ENGINE_EXPORT(getStringByStextPageRect);
    IW_PDF_ENGINE_EXPORT(getStextPage);
    IW_PDF_ENGINE_EXPORT(needsPassword);
    IW_PDF_ENGINE_EXPORT(getPage);
    IW_PDF_ENGINE_EXPORT(getLinks);
    IW_PDF_ENGINE_EXPORT(getOriginalWH);
    IW_PDF_ENGINE_EXPORT(getPagePixmap);
    IW_PDF_ENGINE_EXPORT(freePagePixmap);
    IW_PDF_ENGINE_EXPORT(getOutLine2);
    IW_PDF_ENGINE_EXPORT(getRotate);
    IW_PDF_ENGINE_EXPORT(setMetadata);
    IW_PDF_ENGINE_EXPORT(addBitmap);
    IW_PDF_ENGINE_EXPORT(setHighlightOrUnderline);
    IW_PDF_ENGINE_EXPORT(deleteAnnotationByType);
    IW_PDF_ENGINE_EXPORT(setAnnotationContents);
    IW_PDF_ENGINE_EXPORT(save);
    IW_PDF_ENGINE_EXPORT(releasePage);
    IW_PDF_ENGINE_EXPORT(pdfCloneWithPages);
    IW_PDF_ENGINE_EXPORT(clearMuPDF);
    IW_PDF_ENGINE_EXPORT(testAnnot);
    IW_PDF_ENGINE_EXPORT(freeHighlightInfos);
    IW_PDF_ENGINE_EXPORT(formatLinkURI);
    IW_PDF_ENGINE_EXPORT(createLink);
    IW_PDF_ENGINE_EXPORT(newDocument);
    IW_PDF_ENGINE_EXPORT(mergPdf);
    // The releases of what the entries above hand out.
    IW_PDF_ENGINE_EXPORT(releaseStextPage);
    IW_PDF_ENGINE_EXPORT(releaseLinks);
    IW_PDF_ENGINE_EXPORT(releaseOutline);
    IW_PDF_ENGINE_EXPORT(freeMuPdfInst);
};

#undef IW_PDF_ENGINE_EXPORT

}  // namespace iw
