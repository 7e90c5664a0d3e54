// Annotations and saving through the EPUB library: on a PDF it opens, the PDF engine's bodies
// with only the modification date set; on a book, their failure values and "not pdf".

#include "book_fixtures.h"
#include "pdf_fixture/pdf_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace epub_engine::test {
namespace {

using testing::HasSubstr;

// Corners run upper left, upper right, lower left, lower right, so the quad spans x 72 to 180 and
// y 80 to 95, with y growing downward. The rectangles used further down are chosen around these
// numbers.
constexpr fz_quad kLineQuad{{72, 80}, {180, 80}, {72, 95}, {180, 95}};

TEST(EpubAnnotations, OnAPdfAHighlightGetsOnlyItsModificationDate) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("text.pdf"), saved = folder.file("saved.pdf");
    iw::test::PdfBuilder().page(612, 792).textLine(72, 700, 12, "The quick brown fox").write(path);
    Instance inst = openInstance(path);
    fz_quad quad = kLineQuad;
    EXPECT_NE(setHighlightOrUnderline(inst.get(), 0, "a note", &quad, 1, 0, 1), 0) << "the update drew it";
    EXPECT_EQ(setHighlightOrUnderline(inst.get(), 0, "none", &quad, 1, 5, 1), 0) << "type 5 makes nothing";

    fz_page* page = getPage(inst.get(), 0);
    pdf_page* pdfPage = fromFZPage(inst.get(), page);
    ASSERT_NE(pdfPage, nullptr);
    pdf_annot* annot = pdfFirstAnnot(inst.get(), pdfPage);
    ASSERT_NE(annot, nullptr);
    // A single annotation proves that the call with type 5 not only returned 0 but also left
    // nothing half made on the page.
    EXPECT_EQ(pdfNextAnnot(inst.get(), annot), nullptr);
    EXPECT_EQ(pdfQuadPointCount(inst.get(), annot), 1);
    const fz_rect rect = getRectFromPdfAnnotQuadPoint(inst.get(), annot, 0);
    EXPECT_FLOAT_EQ(rect.x0, 72);
    EXPECT_FLOAT_EQ(rect.x1, 180);
    // A highlight is placed by its quad points, so -1 comes back although the annotation exists.
    // The book test gets the same -1 for a null annotation, so the value alone does not tell the
    // two cases apart.
    EXPECT_EQ(pdfAnnotHasRect(inst.get(), annot), -1);
    EXPECT_EQ(pdf_annot_modification_date(inst->context, annot), 1699609999);
    EXPECT_NE(pdf_annot_creation_date(inst->context, annot), 1699609230) << "the creation date is not the fixed one";
    // pdfPage and annot come from page and get no release of their own, so neither may be used
    // after this.
    releasePage(inst.get(), page);

    // Lies wholly within the quad: 80 to 120 inside 72 to 180, and 82 to 90 inside 80 to 95.
    fz_rect inside{80, 82, 120, 90};
    EXPECT_EQ(setAnnotationContents(inst.get(), 0, &inside, 1, "changed", PDF_ANNOT_HIGHLIGHT), 1);
    save(inst.get(), saved.c_str());
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(std::filesystem::exists(saved + ".update"));

    // Encloses the quad by one unit on each side. The deletion comes after the save, so it changes
    // the open document while the saved file must still hold the highlight.
    fz_rect around{71, 79, 181, 96};
    deleteAnnotationByType(inst.get(), 0, &around, 1, PDF_ANNOT_HIGHLIGHT);
    page = getPage(inst.get(), 0);
    EXPECT_EQ(pdfFirstAnnot(inst.get(), fromFZPage(inst.get(), page)), nullptr);
    releasePage(inst.get(), page);

    Instance reloaded = openInstance(saved);
    page = getPage(reloaded.get(), 0);
    annot = pdfFirstAnnot(reloaded.get(), fromFZPage(reloaded.get(), page));
    ASSERT_NE(annot, nullptr) << "the saved file holds the highlight";
    EXPECT_STREQ(pdf_annot_contents(reloaded->context, annot), "changed");
    releasePage(reloaded.get(), page);
}

TEST_F(BookTest, OnABookAnnotationsAndSaveGiveTheirFailureValues) {
    Instance inst = openInstance(path_);
    fz_quad quad = kLineQuad;
    // Covers kLineQuad entirely, so the failure values below cannot come from an area that misses
    // it.
    fz_rect rect{0, 0, 500, 500};
    const std::string saved = folder_.file("saved.pdf");
    const std::string log = stderrOf([&] {
        EXPECT_EQ(setHighlightOrUnderline(inst.get(), 0, "note", &quad, 1, 0, 1), 0);
        deleteAnnotationByType(inst.get(), 0, &rect, 1, PDF_ANNOT_HIGHLIGHT);
        EXPECT_EQ(setAnnotationContents(inst.get(), 0, &rect, 1, "text", PDF_ANNOT_HIGHLIGHT), 0);
        save(inst.get(), saved.c_str());
    });
    // The deletion and the save return nothing, so this line and the absent file are their
    // evidence. One occurrence is enough, whichever of the four calls wrote it.
    EXPECT_THAT(log, HasSubstr("error: document is not pdf"));
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_NE(inst->document, nullptr) << "the book stays open";

    fz_page* page = getPage(inst.get(), 0);
    EXPECT_EQ(fromFZPage(inst.get(), page), nullptr);
    releasePage(inst.get(), page);
    EXPECT_EQ(pdfFirstAnnot(inst.get(), nullptr), nullptr);
    EXPECT_EQ(pdfQuadPointCount(inst.get(), nullptr), -1);
    EXPECT_EQ(pdfAnnotHasRect(inst.get(), nullptr), -1);
    const fz_rect none = getRectFromPdfAnnotQuadPoint(inst.get(), nullptr, 0);
    EXPECT_EQ(none.x0, 0);
    EXPECT_EQ(none.y0, 0);
    EXPECT_EQ(none.x1, 0);
    EXPECT_EQ(none.y1, 0);
}

}  // namespace
}  // namespace epub_engine::test
