#pragma once
// Every C export of libpdf_engine.so by name. The load test resolves each of them from the
// built library; a new export joins this list.

#include <array>

namespace pdf_engine::test {

inline constexpr std::array kExportNames = std::to_array<const char*>({
    // Instance, document and pages.
    "newMuPdfInst", "loadDocument", "clearMuPDF", "needsPassword", "authenticatePassword", "getPageCount",
    "getChapterCount", "getPageByChapter", "fzLocationFromPageNumber", "getPage", "releasePage", "fromFZPage",
    "getOriginalWH", "getRotate", "getScale", "getPreRotate", "setScale", "getMetaData", "setMetadata", "getVersion", "setLogWriter", "open_device",
    "close_device", "read_input_report", "send_output_report", "get_devices_json",
    // Rendering and structured text.
    "getPagePixmap", "freePagePixmap", "getStextPage", "getStringByStextPageRect", "getPageText", "findClosestInPage",
    "highlightInPage", "getCharBidiClass", "stextDirectionFromBidiClass",
    // Links and outline.
    "getLinks", "getLinkDest", "resolveLink", "formatLinkURI", "createLink", "deleteLink", "getOutLine", "getOutLine2",
    "newMuPdfOutLine",
    // Annotations.
    "setHighlightOrUnderline", "testAnnot", "deleteAnnotationByType", "setAnnotationContents", "pdfFirstAnnot",
    "pdfNextAnnot", "pdfAnnotHasRect", "pdfQuadPointCount", "getRectFromPdfAnnotQuadPoint",
    // Page editing, merging and saving.
    "addBitmap", "newDocument", "mergPdf", "mergPdf2", "deletePage", "save", "pdfCloneWithPages",
});

// The releases of what the exports above hand out.
inline constexpr std::array kReleaseNames =
    std::to_array<const char*>({"releaseStextPage", "releaseLinks", "releaseOutline", "freeMuPdfInst", "freeHighlightInfos"});

}  // namespace pdf_engine::test
