// Rendering against MuPDF's own renderer (mutool draw of the same Debian build), render
// failures and their teardown, and pages held across a teardown.

#include "engine_fixtures.h"
#include "pdf_fixture/pnm_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace pdf_engine::test {
namespace {

using testing::HasSubstr;

using iw::test::RgbImage;

// Draws one page with the mutool program and reads the picture back. The engine counts pages from
// 0 and mutool from 1, hence the + 1. The RGB option gives three samples per pixel, the same
// layout as the engine's, so the two can be compared sample by sample.
RgbImage mutoolDraw(const std::string& pdf, int pageNumber, int dpi, const std::string& out) {
    const std::string command = "mutool draw -q -r " + std::to_string(dpi) + " -c rgb -o '" + out + "' '" + pdf + "' " +
                                std::to_string(pageNumber + 1) + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return iw::test::readPnm(out);
}

// Renders through the engine and copies the samples, so the engine's buffer can be freed here and
// the image outlives it.
RgbImage render(MuPdfInst* inst, int pageNumber, float zoom) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, components = 0;
    EXPECT_EQ(getPagePixmap(inst, pageNumber, &pixels, &width, &height, &components, zoom), 0);
    EXPECT_EQ(components, 3);
    RgbImage image{width, height, {}};
    // The cast comes first so that the product is computed in size_t and not in int.
    if (pixels) image.samples.assign(pixels, pixels + static_cast<size_t>(width) * height * components);
    freePagePixmap(pixels);
    return image;
}

TEST_F(ThreePageTest, RendersAsMuPdfsOwnRenderer) {
    if (std::system("command -v mutool >/dev/null 2>&1") != 0) GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    const std::filesystem::path output = PDF_ENGINE_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(output);
    Instance inst = openInstance(path_);
    // The dpi is 72 times the zoom, as a PDF unit is 1/72 inch: zoom 2 means 144 dpi and 612 x 2 =
    // 1224 pixels across. The second page is turned a quarter, so its width and height change
    // places.
    const struct {
        int page;
        float zoom;
        int dpi;
        int width, height;
    } cases[] = {{0, 1.0f, 72, 612, 792}, {0, 2.0f, 144, 1224, 1584}, {1, 1.0f, 72, 792, 612}};
    for (const auto& c : cases) {
        const std::string name = "page" + std::to_string(c.page + 1) + "_" + std::to_string(c.dpi);
        SCOPED_TRACE(name);
        const RgbImage ours = render(inst.get(), c.page, c.zoom);
        EXPECT_EQ(ours.width, c.width);
        EXPECT_EQ(ours.height, c.height);
        EXPECT_EQ(ours.samples.size(), static_cast<size_t>(c.width) * c.height * 3);
        const RgbImage reference = mutoolDraw(path_, c.page, c.dpi, (output / (name + "_mutool.pnm")).string());
        // Sizes must agree before the comparison, which pairs the samples of both images; a
        // mismatch ends the test here.
        ASSERT_EQ(reference.width, ours.width);
        ASSERT_EQ(reference.height, ours.height);
        ASSERT_EQ(reference.samples.size(), ours.samples.size());
        const iw::test::SampleDifference difference = iw::test::compareSamples(ours, reference);
        std::printf("%s: %zu of %zu samples differ, largest difference %d\n", name.c_str(), difference.differing,
                    ours.samples.size(), difference.largest);
        // Written before the limits are checked, so both pictures are there to look at when a
        // limit is exceeded.
        iw::test::writePnm((output / (name + "_engine.pnm")).string(), ours);
        EXPECT_LE(difference.largest, 2);
        // At most one sample in a thousand may differ. Multiplying avoids a rounded division: at
        // 612 x 792 x 3 = 1,454,112 samples, 1,454 differences pass and 1,455 fail.
        EXPECT_LE(difference.differing * 1000, ours.samples.size());
    }
}

TEST_F(ThreePageTest, PagePastTheEndFailsTearsDownAndLoadsAgain) {
    Instance inst = openInstance(path_);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, components = 0;
    // Index 3 is one past the last page. A failed render closes the document and drops the
    // context, but the instance itself stays usable.
    const std::string log =
        stderrOf([&] { EXPECT_EQ(getPagePixmap(inst.get(), 3, &pixels, &width, &height, &components, 1.0f), 1); });
    EXPECT_THAT(log, HasSubstr("cannot render page 3. err: "));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(inst->context, nullptr);
    EXPECT_EQ(inst->document, nullptr);
    // Clearing an instance that is already torn down writes its debug line and nothing else.
    EXPECT_EQ(stderrOf([&] { clearMuPDF(inst.get()); }), "libmupdf debug: clearMuPDF \n");
    EXPECT_EQ(loadDocument(inst.get(), path_.c_str()), 0);
    EXPECT_EQ(getPageCount(inst.get()), 3);
}

TEST_F(ThreePageTest, ZoomsPastTheSizeLimitFailBeforeRendering) {
    for (const float zoom : {1000.0f, 0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(zoom);
        // Each zoom needs a new instance, because the failed render before it tore the previous
        // one down. A zoom of 1000 would ask for 612,000 by 792,000 pixels; zero, negative,
        // infinite and NaN zooms must end in the same error line.
        Instance inst = openInstance(path_);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0, components = 0;
        const std::string log = stderrOf(
            [&] { EXPECT_EQ(getPagePixmap(inst.get(), 0, &pixels, &width, &height, &components, zoom), 1); });
        EXPECT_THAT(log, HasSubstr("cannot render page 0. err: page too large\n"));
        EXPECT_EQ(pixels, nullptr);
        EXPECT_EQ(inst->context, nullptr);
    }
}

// Pages, structured text, links and outlines made before a teardown are released afterwards;
// the retired context goes with the last of them (LSan and ASan watch both).
TEST_F(ThreePageTest, ObjectsHeldAcrossAFailedRenderAreReleasedAfterwards) {
    Instance inst = openInstance(path_);
    fz_page* page = getPage(inst.get(), 0);
    // The same page is fetched twice, and each fetch needs its own release.
    fz_page* again = getPage(inst.get(), 0);
    fz_stext_page* text = getStextPage(inst.get(), page);
    fz_link* links = getLinks(inst.get(), page);
    fz_outline* outline = getOutLine2(inst.get());
    ASSERT_NE(links, nullptr);
    ASSERT_NE(outline, nullptr);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, components = 0;
    // Index 9 does not exist, so this render fails and tears the instance down while five objects
    // are still held.
    stderrOf([&] { EXPECT_EQ(getPagePixmap(inst.get(), 9, &pixels, &width, &height, &components, 1.0f), 1); });
    ASSERT_EQ(inst->context, nullptr);
    EXPECT_EQ(links->next->next, nullptr) << "the links are still readable";
    releasePage(inst.get(), page);
    releaseLinks(inst.get(), links);
    // The outline is released without an instance, so its release must not depend on one.
    releaseOutline(nullptr, outline);
    releaseStextPage(inst.get(), text);
    // This is the last of the five held objects, so the two calls after it run when the retired
    // context is already gone.
    releasePage(inst.get(), again);
    releasePage(inst.get(), again);  // one release too many: not held any more, left alone
    releasePage(inst.get(), nullptr);
}

}  // namespace
}  // namespace pdf_engine::test
