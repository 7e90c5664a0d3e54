// libpdf_engine.so as the application meets it: loaded by absolute path, every export resolved
// by name and MuPDF's own symbols kept inside.

#include "export_names.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_fixture/pdf_builder.h"
#include "note_fixture/temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The suite shares one handle, opened before its first test and closed after its last.
class LoadedPdfEngine : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW binds every symbol at once, so an unresolved one fails here and not at some
        // later call. RTLD_LOCAL keeps the library's symbols out of the global scope, which leaves
        // dlsym on this handle as the way to them.
        library_ = dlopen(PDF_ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    static void TearDownTestSuite() {
        if (library_) dlclose(library_);
        library_ = nullptr;
    }
    template <typename Function>
    static Function* resolve(const char* name) {
        auto* function = reinterpret_cast<Function*>(dlsym(library_, name));
        // An ASSERT would not compile here, because it returns without a value. The name is added
        // to the message to tell which export is absent.
        EXPECT_NE(function, nullptr) << name;
        return function;
    }
    static inline void* library_ = nullptr;
};

// The type comes from the public header and the name from the same token, so the two cannot drift
// apart. decltype does not evaluate its operand, so no link to the export is needed.
#define PDF_ENGINE_EXPORT(name) resolve<decltype(name)>(#name)

TEST_F(LoadedPdfEngine, ResolvesEveryExportAndHidesMuPdf) {
    // The count makes a change to the list a deliberate one; the five names in kReleaseNames are
    // not part of it.
    EXPECT_EQ(pdf_engine::test::kExportNames.size(), 60u);
    for (const char* name : pdf_engine::test::kExportNames) EXPECT_NE(dlsym(library_, name), nullptr) << name;
    for (const char* name : pdf_engine::test::kReleaseNames) EXPECT_NE(dlsym(library_, name), nullptr) << name;
    // getCharBidiClass calls ucdn_get_bidi_class, so that function is inside the library and still
    // must not be found by name.
    for (const char* hidden : {"fz_new_context_imp", "pdf_load_page", "ucdn_get_bidi_class"})
        EXPECT_EQ(dlsym(library_, hidden), nullptr) << hidden << " leaves the library";
}

TEST_F(LoadedPdfEngine, OpensCountsAndRendersThroughTheResolvedExports) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("two.pdf");
    iw::test::PdfBuilder().page(612, 792).textLine(72, 700, 12, "Hello").page(300, 400).write(path);

    MuPdfInst* inst = PDF_ENGINE_EXPORT(newMuPdfInst)();
    ASSERT_NE(inst, nullptr);
    ASSERT_EQ(PDF_ENGINE_EXPORT(loadDocument)(inst, path.c_str()), 0);
    EXPECT_EQ(PDF_ENGINE_EXPORT(getPageCount)(inst), 2);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, components = 0;
    // Page index 1 is the second page, 300 by 400; at scale 1 each unit becomes one pixel. Three
    // components mean that there is no alpha channel.
    EXPECT_EQ(PDF_ENGINE_EXPORT(getPagePixmap)(inst, 1, &pixels, &width, &height, &components, 1.0f), 0);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 400);
    EXPECT_EQ(components, 3);
    PDF_ENGINE_EXPORT(freePagePixmap)(pixels);
    PDF_ENGINE_EXPORT(freeMuPdfInst)(inst);
}

// The library keeps process-wide state, so closing its last handle leaves it loaded.
TEST(PdfEngineLibrary, StaysLoadedAfterItsLastHandleIsClosed) {
    void* opened = dlopen(PDF_ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(opened, nullptr) << dlerror();
    dlclose(opened);
    // RTLD_NOLOAD never loads anything: it returns a handle only if the library is still in the
    // process. Such a handle counts as a reference too, hence the dlclose below.
    void* still = dlopen(PDF_ENGINE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "the library was unloaded";
    if (still) dlclose(still);
}

}  // namespace
