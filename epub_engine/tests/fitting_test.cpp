// Pages of other sizes, from PDF files the library opens as well: fitted into 1872 x 1404 by
// their long side, a square counting as portrait; each render replaces the one before.

#include "book_fixtures.h"
#include "pdf_fixture/pdf_builder.h"

#include <gtest/gtest.h>

namespace epub_engine::test {
namespace {

TEST(Fitting, PagesFitTheirLongSideAndKeepTheirShape) {
    iw::test::TempFolder folder;
    const struct {
        double width, height;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {800, 600, 1872, 1404},   // landscape: the width is the long side
        {1000, 500, 1872, 936},   // landscape, narrower than the screen's shape
        {1000, 1000, 1404, 1404}, // square: fitted as portrait
        {612, 792, 1404, 1817},   // portrait letter: the short side fills 1404
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::string path = folder.file("page.pdf");
        iw::test::PdfBuilder().page(c.width, c.height).textLine(72, 72, 12, "Fit").write(path);
        Instance inst = openInstance(path);
        const Render render = renderPage(inst.get(), 0);
        ASSERT_EQ(render.status, 0);
        EXPECT_EQ(render.width, c.fittedWidth);
        EXPECT_EQ(render.height, c.fittedHeight);
        EXPECT_EQ(render.components, 3);
    }
}

TEST(Fitting, ASecondRenderReplacesTheFirst) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("two.pdf");
    iw::test::PdfBuilder().page(612, 792).page(800, 600).write(path);
    Instance inst = openInstance(path);
    const Render first = renderPage(inst.get(), 0);
    ASSERT_EQ(first.status, 0);
    fz_pixmap* kept = inst->pixmap;
    const Render second = renderPage(inst.get(), 1);
    ASSERT_EQ(second.status, 0);
    EXPECT_NE(inst->pixmap, kept);
    EXPECT_NE(second.samples, first.samples) << "the first render's pixels are the instance's no more";
    EXPECT_EQ(second.samples, fz_pixmap_samples(inst->context, inst->pixmap));
}

}  // namespace
}  // namespace epub_engine::test
