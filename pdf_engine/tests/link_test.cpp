// Links of a page, their destinations, the outline, and links created and formatted.

#include "engine_fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pdf_engine::test {
namespace {

using testing::HasSubstr;

// Page space has its origin at the upper left: PDF's y runs the other way.
void expectRect(const fz_rect& rect, const iw::test::PdfRect& pdf, double pageHeight) {
    EXPECT_FLOAT_EQ(rect.x0, pdf.x0);
    EXPECT_FLOAT_EQ(rect.x1, pdf.x1);
    // The flip swaps the edges: the upper edge in PDF space becomes the smaller y. On a page 792
    // high, kGoToRect's 500 to 540 becomes 252 to 292.
    EXPECT_FLOAT_EQ(rect.y0, pageHeight - pdf.y1);
    EXPECT_FLOAT_EQ(rect.y1, pageHeight - pdf.y0);
}

TEST_F(ThreePageTest, LinksInOrderWithRectanglesAndDestinations) {
    Instance inst = openInstance(path_);
    fz_page* page = getPage(inst.get(), 0);
    fz_link* links = getLinks(inst.get(), page);
    // These two checks must stop the test, because the lines below read both list nodes.
    ASSERT_NE(links, nullptr);
    ASSERT_NE(links->next, nullptr);
    EXPECT_EQ(links->next->next, nullptr);
    expectRect(links->rect, kGoToRect, 792);
    expectRect(links->next->rect, kUriRect, 792);
    EXPECT_STREQ(links->next->uri, kUri);
    // The GoTo link carries its target as a URI string too, and the engine resolves it to a
    // zero-based page: 2 is the third page.
    const fz_link_dest dest = getLinkDest(inst.get(), links->uri);
    EXPECT_EQ(dest.loc.chapter, 0);
    EXPECT_EQ(dest.loc.page, 2);
    releaseLinks(inst.get(), links);

    fz_page* second = getPage(inst.get(), 1);
    EXPECT_EQ(getLinks(inst.get(), second), nullptr) << "a page without links";
    releasePage(inst.get(), second);
    releasePage(inst.get(), page);
}

// Covers both ways to load an outline: getOutLine2 hands the tree to the caller, who releases it,
// while getOutLine returns 0 for success and keeps the tree in the instance.
TEST_F(ThreePageTest, OutlineEntryResolvesToItsPage) {
    Instance inst = openInstance(path_);
    fz_outline* outline = getOutLine2(inst.get());
    ASSERT_NE(outline, nullptr);
    EXPECT_STREQ(outline->title, "Third");
    const fz_location location = resolveLink(inst.get(), outline);
    EXPECT_EQ(location.chapter, 0);
    EXPECT_EQ(location.page, 2);
    releaseOutline(inst.get(), outline);
    EXPECT_EQ(getOutLine(inst.get()), 0);
    EXPECT_NE(inst->outline, nullptr);
    EXPECT_EQ(getOutLine(inst.get()), 0) << "a second load replaces the first";

    const std::string plain = folder_.file("plain.pdf");
    iw::test::PdfBuilder().page(200, 200).write(plain);
    Instance noOutline = openInstance(plain);
    std::string log = stderrOf([&] { EXPECT_EQ(getOutLine2(noOutline.get()), nullptr); });
    // The whole log is compared, not a part of it, so an additional line would fail the test: a
    // document without an outline is a normal case, not an error.
    EXPECT_EQ(log, "libmupdf debug: getOutLine2\n") << "no error line";
    EXPECT_EQ(getPageCount(noOutline.get()), 1);
}

TEST_F(ThreePageTest, CreatedLinkIsOnAFreshlyLoadedPage) {
    Instance inst = openInstance(path_);
    const fz_rect rect{50, 60, 150, 90};
    const char* uri = "https://example.com/created";
    // createLink returns 1 for success and 0 for failure, the reverse of loadDocument. Index 1 is
    // the page with /Rotate -90, so reading the same four numbers back below shows that links are
    // created and listed in the same page space.
    EXPECT_EQ(createLink(inst.get(), 1, rect, uri), 1);
    fz_page* page = getPage(inst.get(), 1);
    fz_link* links = getLinks(inst.get(), page);
    ASSERT_NE(links, nullptr);
    EXPECT_STREQ(links->uri, uri);
    EXPECT_FLOAT_EQ(links->rect.x0, rect.x0);
    EXPECT_FLOAT_EQ(links->rect.y0, rect.y0);
    EXPECT_FLOAT_EQ(links->rect.x1, rect.x1);
    EXPECT_FLOAT_EQ(links->rect.y1, rect.y1);
    // The link must be deleted while the list is still held, since links points into it. The list
    // remains the caller's to release after the deletion.
    deleteLink(inst.get(), page, links);
    releaseLinks(inst.get(), links);
    releasePage(inst.get(), page);

    // The last valid index is 2, so 7 fails. The count of 3 afterwards shows that this failure
    // does not close the document.
    const std::string log = stderrOf([&] { EXPECT_EQ(createLink(inst.get(), 7, rect, uri), 0); });
    EXPECT_THAT(log, HasSubstr("libmupdf debug: createLink error page:7\n"));
    EXPECT_EQ(getPageCount(inst.get()), 3) << "the instance stays open";
}

TEST_F(ThreePageTest, FormattedFitDestinationResolvesBack) {
    Instance inst = openInstance(path_);
    // Starting from the empty destination gives every field a value before the location (chapter
    // 0, page 2) and the type are set.
    fz_link_dest dest = fz_make_link_dest_none();
    dest.loc = {0, 2};
    dest.type = FZ_LINK_DEST_FIT;
    char* uri = nullptr;
    const std::string log = stderrOf([&] { uri = formatLinkURI(inst.get(), dest); });
    ASSERT_NE(uri, nullptr);
    EXPECT_THAT(log, HasSubstr(std::string("formatLinkURI uri:") + uri + "\n"));
    const fz_link_dest back = getLinkDest(inst.get(), uri);
    EXPECT_EQ(back.loc.chapter, 0);
    EXPECT_EQ(back.loc.page, 2);
    // The string belongs to the caller and is released with free, not with an engine call, so it
    // has to stay alive until the last use above.
    std::free(uri);
}

TEST_F(ThreePageTest, NestedOutlineKeepsItsTree) {
    const std::string path = folder_.file("nested.pdf");
    iw::test::PdfBuilder pdf;
    pdf.page(200, 200).page(200, 200).page(200, 200);
    // The third argument is the depth, and each entry goes under the latest one a level higher: A
    // holds A1 and A2, A2 holds A2a, and B stands beside A. In the loaded tree, down leads to the
    // first child and next to the following sibling.
    pdf.outlineEntry("A", 0).outlineEntry("A1", 1, 1).outlineEntry("A2", 1, 1).outlineEntry("A2a", 2, 2);
    pdf.outlineEntry("B", 2).write(path);
    Instance inst = openInstance(path);
    fz_outline* outline = getOutLine2(inst.get());
    ASSERT_NE(outline, nullptr);
    EXPECT_STREQ(outline->title, "A");
    ASSERT_NE(outline->down, nullptr);
    EXPECT_STREQ(outline->down->title, "A1");
    ASSERT_NE(outline->down->next, nullptr);
    EXPECT_STREQ(outline->down->next->title, "A2");
    ASSERT_NE(outline->down->next->down, nullptr);
    EXPECT_STREQ(outline->down->next->down->title, "A2a");
    ASSERT_NE(outline->next, nullptr);
    EXPECT_STREQ(outline->next->title, "B");
    // A leads to page 0 and A2 to page 1, so 2 can only come from the destination of A2a itself.
    EXPECT_EQ(resolveLink(inst.get(), outline->down->next->down).page, 2);
    releaseOutline(inst.get(), outline);
}

}  // namespace
}  // namespace pdf_engine::test
