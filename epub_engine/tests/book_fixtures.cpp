/*
 * Builds the sample book and wraps loading and rendering, so that a test gets an owned instance or
 * one struct of outputs.
 */
#include "book_fixtures.h"

namespace epub_engine::test {

iw::test::EpubBuilder threeChapterBook() {
    iw::test::EpubBuilder book("Fixture of three chapters");
    book.chapter("Chapter one").paragraph("The quick brown fox jumps over the lazy dog.").linkTo(2, "On to chapter three");
    book.chapter("Chapter two").paragraph("Pack my box with five dozen liquor jugs.");
    book.chapter("Chapter three").paragraph("How vexingly quick daft zebras jump.");
    return book;
}

Instance openInstance(const std::string& path) {
    Instance inst(newEpubInst());
    EXPECT_NE(inst, nullptr);
    if (inst) {
        // A failed load is recorded without stopping the test, and the instance is still returned,
        // so the caller goes on with it.
        EXPECT_EQ(loadDocument(inst.get(), path.c_str()), 0) << path;
    }
    return inst;
}

Render renderPage(EpubInst* inst, int pageNumber) {
    Render render;
    render.status = getPagePixmap(inst, pageNumber, &render.samples, &render.width, &render.height, &render.components);
    return render;
}

}  // namespace epub_engine::test
