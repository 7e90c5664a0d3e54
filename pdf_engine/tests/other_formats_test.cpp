// Comic-book archives and XPS documents, which the engine opens through MuPDF's handlers for
// them: page counts, page sizes (images and fixed pages at 96 dpi) and renders at zoom 1.

#include "engine_fixtures.h"
#include "epub_fixture/cbz_builder.h"
#include "epub_fixture/xps_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace pdf_engine::test {
namespace {

TEST(OtherFormats, ComicsAndXpsOpenWithTheirPageSizesAndRender) {
    iw::test::TempFolder folder;
    iw::test::CbzBuilder comic;
    comic.page(300, 400, 0xFF0000).page(500, 300, 0x0000FF);
    comic.write(folder.file("comic.cbz"));
    iw::test::XpsBuilder xps;
    xps.page(816, 1056).rectangle(96, 96, 192, 96, 0x00FF00);
    xps.page(1056, 816);
    xps.write(folder.file("two.xps"));
    const struct {
        const char* file;
        int page;
        float width, height;
        int x, y;  // a probe of the render
        std::uint32_t rgb;
    } cases[] = {
        {"comic.cbz", 0, 225, 300, 112, 150, 0xFF0000},
        {"comic.cbz", 1, 375, 225, 187, 112, 0x0000FF},
        {"two.xps", 0, 612, 792, 80, 80, 0x00FF00},  // the rectangle, 72 units in
        {"two.xps", 0, 612, 792, 20, 20, 0xFFFFFF},  // paper beside it
        {"two.xps", 1, 792, 612, 80, 80, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " page " << c.page << " at " << c.x << ", " << c.y);
        Instance inst = openInstance(folder.file(c.file));
        EXPECT_EQ(getPageCount(inst.get()), 2);
        float width = 0, height = 0;
        ASSERT_EQ(getOriginalWH(inst.get(), &width, &height, c.page), 0);
        EXPECT_FLOAT_EQ(width, c.width);
        EXPECT_FLOAT_EQ(height, c.height);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0, components = 0;
        ASSERT_EQ(getPagePixmap(inst.get(), c.page, &pixels, &w, &h, &components, 1.0f), 0);
        EXPECT_EQ(w, int(c.width));
        EXPECT_EQ(h, int(c.height));
        ASSERT_EQ(components, 3);
        const unsigned char* at = pixels + (std::size_t(c.y) * w + c.x) * 3;
        const std::array<int, 3> expected{int(c.rgb >> 16), int(c.rgb >> 8 & 0xFF), int(c.rgb & 0xFF)};
        EXPECT_EQ((std::array<int, 3>{at[0], at[1], at[2]}), expected);
        freePagePixmap(pixels);
    }
}

}  // namespace
}  // namespace pdf_engine::test
