// Pages of other sizes, from PDF files the library opens as well: fitted into 1872 x 1404 by
// their long side, a square counting as portrait; each render replaces the one before. Renders
// at a size of the caller's.

#include "book_fixtures.h"
#include "pdf_fixture/pdf_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

TEST(Fitting, ASizedRenderFillsItsBox) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("book.epub");
    threeChapterBook().write(path);
    Instance inst = openInstance(path);
    const Render fitted = renderPage(inst.get(), 0);
    ASSERT_EQ(fitted.status, 0);
    const std::vector<unsigned char> fittedSamples(fitted.samples, fitted.samples + fitted.width * fitted.height * 3);
    const struct {
        int width, height, status;
    } cases[] = {
        {1404, 1872, 0},  // the fitted size: the same pixels as getPagePixmap
        {558, 744, 0},    // a reader's box of the page's shape
        {300, 150, 0},    // each side scaled on its own
        {0, 744, 1},      // no box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        if (c.status != 0) inst = openInstance(path);
        Render render;
        const std::string log = stderrOf([&] {
            render.status = getPagePixmapSized(inst.get(), 0, c.width, c.height, &render.samples, &render.width,
                                               &render.height, &render.components);
        });
        ASSERT_EQ(render.status, c.status);
        if (c.status != 0) {
            EXPECT_NE(log.find("cannot render page 0. err: "), std::string::npos) << log;
            EXPECT_EQ(inst->context, nullptr) << "torn down";
            continue;
        }
        EXPECT_EQ(render.width, c.width);
        EXPECT_EQ(render.height, c.height);
        EXPECT_EQ(render.components, 3);
        EXPECT_EQ(render.samples, fz_pixmap_samples(inst->context, inst->pixmap)) << "kept in the instance";
        if (c.width == fitted.width && c.height == fitted.height) {
            EXPECT_TRUE(std::equal(fittedSamples.begin(), fittedSamples.end(), render.samples));
        }
    }
}

}  // namespace
}  // namespace epub_engine::test
