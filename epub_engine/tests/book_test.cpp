// A book through the library: opening, chapters and pages, the laid-out size, rendering against
// MuPDF's own renderer, the table of contents and links, closing and reopening.

#include "book_fixtures.h"
#include "pdf_fixture/pnm_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace epub_engine::test {
namespace {

using testing::HasSubstr;

using iw::test::RgbImage;

TEST_F(BookTest, OpensAndCountsChaptersAndPages) {
    Instance inst(newEpubInst());
    const std::string log = stderrOf([&] { EXPECT_EQ(loadDocument(inst.get(), path_.c_str()), 0); });
    EXPECT_THAT(log, HasSubstr("libepub debug: loadDocument 1.17.0\n"));
    ASSERT_EQ(getChapterCount(inst.get()), 3);
    int pages = 0;
    for (int chapter = 0; chapter < 3; ++chapter) {
        // The value is the number of pages in the chapter, not a page index, which is why the
        // three results must add up to the page count of the document.
        const int inChapter = getPageByChapter(inst.get(), chapter);
        EXPECT_GE(inChapter, 1) << chapter;
        pages += inChapter;
    }
    EXPECT_EQ(getPageCount(inst.get()), pages);
    int width = 0, height = 0;
    ASSERT_EQ(getOriginalWH(inst.get(), &width, &height), 0);
    // This is the unscaled layout size. A render of the same page is three times as large: 468 x 3
    // = 1404 and 624 x 3 = 1872.
    EXPECT_EQ(width, 468);
    EXPECT_EQ(height, 624);
}

TEST_F(BookTest, RendersAsMuPdfsOwnRenderer) {
    // The shell's status is nonzero when the tool is not on the path, and then the test is skipped
    // instead of failing.
    if (std::system("command -v mutool >/dev/null 2>&1") != 0) GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    const std::filesystem::path output = EPUB_ENGINE_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(output);
    Instance inst = openInstance(path_);
    const Render ours = renderPage(inst.get(), 0);
    ASSERT_EQ(ours.status, 0);
    ASSERT_EQ(ours.width, 1404);
    ASSERT_EQ(ours.height, 1872);
    ASSERT_EQ(ours.components, 3);
    ASSERT_EQ(ours.samples, fz_pixmap_samples(inst->context, inst->pixmap)) << "the instance's own pixels";
    // Copies the pixels, since samples points into the pixmap the instance owns. The range of 1404
    // x 1872 x 3 = 7,884,864 bytes relies on the sizes asserted above and on rows without padding.
    RgbImage engine{ours.width, ours.height, {ours.samples, ours.samples + 1404 * 1872 * 3}};
    iw::test::writePnm((output / "page1_engine.pnm").string(), engine);

    const std::string reference = (output / "page1_mutool.pnm").string();
    // The layout options must match the engine's, or the text would break differently and the
    // images could not be compared. 216 dpi is three times the 72 units per inch of the page,
    // which gives 1404 x 1872. Page 1 here is page 0 of the engine, because mutool counts from
    // one.
    const std::string command = "mutool draw -q -W 468 -H 624 -S 13 -r 216 -c rgb -o '" + reference + "' '" + path_ +
                                "' 1 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const RgbImage drawn = iw::test::readPnm(reference);
    ASSERT_EQ(drawn.width, engine.width);
    ASSERT_EQ(drawn.height, engine.height);
    ASSERT_EQ(drawn.samples.size(), engine.samples.size());
    const iw::test::SampleDifference difference = iw::test::compareSamples(engine, drawn);
    std::printf("page 1: %zu of %zu samples differ, largest difference %d\n", difference.differing, engine.samples.size(),
                difference.largest);
    // The two bounds work together: no sample may be off by more than 2, and at most one in a
    // thousand may differ at all, which is 7884 of the 7,884,864.
    EXPECT_LE(difference.largest, 2);
    EXPECT_LE(difference.differing * 1000, engine.samples.size());
}

TEST_F(BookTest, TableOfContentsAndLinksLeadToChapters) {
    Instance inst = openInstance(path_);
    fz_outline* outline = getOutLine2(inst.get());
    ASSERT_NE(outline, nullptr);
    std::vector<std::pair<int, int>> locations;
    // Follows next only, so it visits the top level of the table of contents, where the three
    // chapters are siblings. The locations are copied out because the entries are gone after
    // releaseOutline.
    for (fz_outline* entry = outline; entry; entry = entry->next) {
        const fz_location at = resolveLink(inst.get(), entry);
        locations.emplace_back(at.chapter, at.page);
    }
    releaseOutline(inst.get(), outline);
    // Chapters and pages count from zero, and the page is relative to its chapter, so each entry
    // leads to the first page of its own chapter.
    EXPECT_EQ(locations, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));

    fz_page* page = getPage(inst.get(), 0);
    fz_link* links = getLinks(inst.get(), page);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->next, nullptr);
    // The uri belongs to the link, so it has to be resolved before releaseLinks.
    const fz_location target = getLinkDest(inst.get(), links->uri);
    EXPECT_EQ(target.chapter, 2);
    EXPECT_EQ(target.page, 0);
    releaseLinks(inst.get(), links);
    releasePage(inst.get(), page);

    // The last page belongs to chapter three, which was built without a link.
    fz_page* last = getPage(inst.get(), getPageCount(inst.get()) - 1);
    EXPECT_EQ(getLinks(inst.get(), last), nullptr) << "a page without links";
    releasePage(inst.get(), last);
    // Unlike getOutLine2, which hands the outline to the caller to release, this call returns a
    // status and leaves the outline in the instance, so the test does not release it.
    EXPECT_EQ(getOutLine(inst.get()), 0);
    EXPECT_NE(inst->outline, nullptr);
}

TEST_F(BookTest, RenderPastTheLastPageFailsAndEmptiesTheInstance) {
    Instance inst = openInstance(path_);
    // Pages count from zero, so the count itself is the first index past the end.
    const int count = getPageCount(inst.get());
    Render render;
    // No render gives -7, so finding it afterwards shows that the failing call did not write to
    // the outputs.
    render.width = render.height = render.components = -7;
    const std::string log = stderrOf([&] {
        render.status = getPagePixmap(inst.get(), count, &render.samples, &render.width, &render.height,
                                      &render.components);
    });
    EXPECT_EQ(render.status, 1);
    EXPECT_THAT(log, HasSubstr("cannot render page " + std::to_string(count) + ". err: "));
    EXPECT_EQ(render.samples, nullptr);
    EXPECT_EQ(render.width, -7) << "outputs unchanged";
    EXPECT_EQ(inst->context, nullptr);
    EXPECT_EQ(inst->document, nullptr);
    // Runs on the instance the failed render has emptied: without a context the answer is -1 for
    // both parts, not a crash.
    const fz_location none = getLinkDest(inst.get(), "chapter1.xhtml");
    EXPECT_EQ(none.chapter, -1);
    EXPECT_EQ(none.page, -1);
}

TEST_F(BookTest, ClearingClosesTheBookAndTheNextLoadOpensAnother) {
    Instance fresh(newEpubInst());
    EXPECT_EQ(stderrOf([&] { clearMuPDF(fresh.get()); }), "");
    EXPECT_EQ(fresh->context, nullptr);

    Instance inst = openInstance(path_);
    ASSERT_EQ(renderPage(inst.get(), 0).status, 0);
    clearMuPDF(inst.get());
    EXPECT_EQ(inst->document, nullptr);
    EXPECT_NE(inst->context, nullptr) << "Closed: the context stays";
    EXPECT_NE(inst->pixmap, nullptr) << "and the pixels of the last render with it";
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(getPageCount(inst.get()), -1); }), HasSubstr("getPageCount: no open document"));

    const std::string other = folder_.file("other.epub");
    iw::test::EpubBuilder("Another").chapter("Only").paragraph("One chapter").write(other);
    ASSERT_EQ(loadDocument(inst.get(), other.c_str()), 0);
    // One chapter instead of three shows that the new book is being read, not the earlier one.
    EXPECT_EQ(getChapterCount(inst.get()), 1);
    EXPECT_EQ(inst->pixmap, nullptr) << "the render of the last book went with its context";
    // A failed load does not fall back to the book opened before it: the instance ends up without
    // a context.
    const std::string failed = stderrOf([&] { EXPECT_EQ(loadDocument(inst.get(), folder_.file("absent.epub").c_str()), 1); });
    EXPECT_THAT(failed, HasSubstr("libepub debug: cannot open document: "));
    EXPECT_EQ(inst->context, nullptr);
}

// Each render lets the one before go, and each reload the context before it: LSan, which runs
// at the end of the test program, finds nothing left of 200 renders and 5 reloads.
TEST_F(BookTest, RendersAndReloadsLeaveNothingBehind) {
    Instance inst(newEpubInst());
    for (int reload = 0; reload < 5; ++reload) {
        ASSERT_EQ(loadDocument(inst.get(), path_.c_str()), 0);
        const int pages = getPageCount(inst.get());
        // The remainder keeps the index in range however few pages the book has. Forty renders in
        // each of five rounds make the 200.
        for (int i = 0; i < 40; ++i) ASSERT_EQ(renderPage(inst.get(), i % pages).status, 0);
        // Clears after rounds 1 and 3 only, so the loads of rounds 2 and 4 start from a closed
        // book and those of rounds 1 and 3 replace one that is still open.
        if (reload % 2 == 1) clearMuPDF(inst.get());
    }
}

TEST(EpubEngine, SumAddsItsArguments) { EXPECT_EQ(sum(2, 3), 5); }

}  // namespace
}  // namespace epub_engine::test
