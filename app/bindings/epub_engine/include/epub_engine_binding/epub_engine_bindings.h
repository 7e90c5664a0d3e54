#pragma once
// EpubEngineBindings: the calling thread's door to libepub_engine.so. Each thread has its own
// object (forThread), which opens the library from the native-library folder on the first call
// of any entry and looks each export up on the first call of its entry, keeping both. A failed
// open or lookup throws NativeLibraryError naming the path or the symbol and keeps nothing, so
// the next call tries again. Instances and everything made from them stay on their thread (the
// EPUB reader's page counter opens the library again on its own thread, with its own instance).

#include "epub_engine/epub_engine.h"
#include "native_library/bound_export.h"
#include "native_library/thread_library.h"

namespace iw {

#define IW_EPUB_ENGINE_EXPORT(name) BoundExport<decltype(&::name)> name{library_, #name}

class EpubEngineBindings {
public:
    static constexpr const char* kLibraryName = "libepub_engine.so";

    // The calling thread's bindings.
    static EpubEngineBindings& forThread();

    EpubEngineBindings();
    EpubEngineBindings(const EpubEngineBindings&) = delete;
    EpubEngineBindings& operator=(const EpubEngineBindings&) = delete;

    ThreadLibrary& library() { return library_; }

private:
    ThreadLibrary library_;

public:
    IW_EPUB_ENGINE_EXPORT(newEpubInst);
    IW_EPUB_ENGINE_EXPORT(loadDocument);
    IW_EPUB_ENGINE_EXPORT(getPageCount);
    IW_EPUB_ENGINE_EXPORT(getChapterCount);
    IW_EPUB_ENGINE_EXPORT(getPageByChapter);
    IW_EPUB_ENGINE_EXPORT(resolveLink);
    IW_EPUB_ENGINE_EXPORT(getLinkDest);
    IW_EPUB_ENGINE_EXPORT(getPage);
    IW_EPUB_ENGINE_EXPORT(getLinks);
    IW_EPUB_ENGINE_EXPORT(getOriginalWH);
    IW_EPUB_ENGINE_EXPORT(getPagePixmap);
    IW_EPUB_ENGINE_EXPORT(getOutLine2);
    IW_EPUB_ENGINE_EXPORT(clearMuPDF);
    IW_EPUB_ENGINE_EXPORT(releasePage);
    // The render at the size the reader shows a page at.
    IW_EPUB_ENGINE_EXPORT(getPagePixmapSized);
    // The releases of what the entries above hand out.
    IW_EPUB_ENGINE_EXPORT(releaseLinks);
    IW_EPUB_ENGINE_EXPORT(releaseOutline);
    IW_EPUB_ENGINE_EXPORT(freeEpubInst);
};

#undef IW_EPUB_ENGINE_EXPORT

}  // namespace iw
