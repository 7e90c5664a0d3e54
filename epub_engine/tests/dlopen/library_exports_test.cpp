// libepub_engine.so as the application meets it: loaded by absolute path, every export resolved
// by name and MuPDF's own symbols (and the PDF engine's own exports) kept out.

#include "epub_engine/epub_engine.h"
#include "epub_fixture/epub_builder.h"
#include "export_names.h"
#include "note_fixture/temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Holds one library handle for the whole suite: it is opened before the first test, shared through
// the static member and closed after the last.
class LoadedEpubEngine : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW makes an unresolved symbol fail here and not at a later call. RTLD_LOCAL keeps
        // the library's symbols out of the global scope, so the tests reach them through the
        // handle.
        library_ = dlopen(EPUB_ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    static void TearDownTestSuite() {
        if (library_) dlclose(library_);
        library_ = nullptr;
    }
    template <typename Function>
    static Function* resolve(const char* name) {
        auto* function = reinterpret_cast<Function*>(dlsym(library_, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }
    static inline void* library_ = nullptr;
};

// Takes the type from the header and the name from the same token, so the two cannot drift apart.
// EPUB_ENGINE_EXPORT(sum)(2, 3) becomes resolve<decltype(sum)>("sum")(2, 3), and decltype does not
// make the test link against the function.
#define EPUB_ENGINE_EXPORT(name) resolve<decltype(name)>(#name)

TEST_F(LoadedEpubEngine, ResolvesEveryExportAndHidesMuPdf) {
    // Adding an export to kExportNames means raising this number too. The sized render and the
    // releases are listed apart and do not count.
    EXPECT_EQ(epub_engine::test::kExportNames.size(), 35u);
    for (const char* name : epub_engine::test::kExportNames) EXPECT_NE(dlsym(library_, name), nullptr) << name;
    for (const char* name : epub_engine::test::kSizedRenderNames) EXPECT_NE(dlsym(library_, name), nullptr) << name;
    for (const char* name : epub_engine::test::kReleaseNames) EXPECT_NE(dlsym(library_, name), nullptr) << name;
    for (const char* hidden : {"fz_new_context_imp", "fz_open_document", "pdf_load_page", "ucdn_get_bidi_class"})
        EXPECT_EQ(dlsym(library_, hidden), nullptr) << hidden << " leaves the library";
    for (const char* other : {"newMuPdfInst", "testAnnot", "addBitmap", "getVersion"})
        EXPECT_EQ(dlsym(library_, other), nullptr) << other << " is the PDF engine's";
}

TEST_F(LoadedEpubEngine, OpensCountsAndRendersABookThroughTheResolvedExports) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("book.epub");
    iw::test::EpubBuilder().chapter("One").paragraph("Hello").chapter("Two").write(path);

    EpubInst* inst = EPUB_ENGINE_EXPORT(newEpubInst)();
    ASSERT_NE(inst, nullptr);
    ASSERT_EQ(EPUB_ENGINE_EXPORT(loadDocument)(inst, path.c_str()), 0);
    EXPECT_EQ(EPUB_ENGINE_EXPORT(getChapterCount)(inst), 2);
    unsigned char* samples = nullptr;
    int width = 0, height = 0, components = 0;
    EXPECT_EQ(EPUB_ENGINE_EXPORT(getPagePixmap)(inst, 0, &samples, &width, &height, &components), 0);
    EXPECT_EQ(width, 1404);
    EXPECT_EQ(height, 1872);
    EXPECT_EQ(components, 3);
    EXPECT_NE(samples, nullptr);
    EXPECT_EQ(EPUB_ENGINE_EXPORT(sum)(2, 3), 5);
    // Ends the life of samples as well, since the pixels belong to the instance.
    EPUB_ENGINE_EXPORT(freeEpubInst)(inst);
}

// The library keeps process-wide state, so closing its last handle leaves it loaded.
TEST(EpubEngineLibrary, StaysLoadedAfterItsLastHandleIsClosed) {
    void* opened = dlopen(EPUB_ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(opened, nullptr) << dlerror();
    dlclose(opened);
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still resident. Such a
    // handle is a new reference, so it is closed again below.
    void* still = dlopen(EPUB_ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "the library was unloaded";
    if (still) dlclose(still);
}

}  // namespace
