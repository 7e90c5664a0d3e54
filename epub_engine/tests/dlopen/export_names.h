#pragma once
// Every C export of libepub_engine.so by name. The load test resolves each of them from the
// built library; a new export joins this list.

#include <array>

namespace epub_engine::test {

inline constexpr std::array kExportNames = std::to_array<const char*>({
    // Instance, book and pages.
    "newEpubInst", "loadDocument", "clearMuPDF", "needsPassword", "authenticatePassword", "getPageCount",
    "getChapterCount", "getPageByChapter", "getPage", "releasePage", "fromFZPage", "getOriginalWH", "getMetaData",
    "setScale", "setLogWriter",
    // Rendering and structured text.
    "getPagePixmap", "getStextPage", "getStringByStextPageRect",
    // Links and table of contents.
    "getLinks", "getLinkDest", "resolveLink", "getOutLine", "getOutLine2", "newEpubOutLine",
    // Annotations and saving.
    "pdfFirstAnnot", "pdfNextAnnot", "pdfAnnotHasRect", "pdfQuadPointCount", "getRectFromPdfAnnotQuadPoint",
    "deleteAnnotationByType", "setAnnotationContents", "setHighlightOrUnderline", "save",
    // Others.
    "sum", "sum_long_running",
});

// The render at the size a reader shows the page at, beside getPagePixmap.
inline constexpr std::array kSizedRenderNames = std::to_array<const char*>({"getPagePixmapSized"});

// The releases of what the exports above hand out.
inline constexpr std::array kReleaseNames =
    std::to_array<const char*>({"releaseStextPage", "releaseLinks", "releaseOutline", "freeEpubInst"});

}  // namespace epub_engine::test
