// Damaged books: the three-chapter book mutated 500 times by a seeded generator (a fixed seed,
// printed; EPUB_ENGINE_MUTATION_SEED chooses another), half of the copies from a book whose
// entries are stored, so the damage reaches the XHTML and the package document as well as the
// zip. Each copy is opened, walked and rendered as the reader does; every result must be a
// documented value with its line, and nothing may crash or leak.

#include "book_fixtures.h"
#include "pdf_fixture/mutator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace epub_engine::test {
namespace {

// The reader's round over one file: what went wrong, empty when nothing did.
std::string readerRound(const std::string& path) {
    std::string faults;
    auto expect = [&](bool condition, const std::string& fault) {
        if (!condition) faults += fault + "; ";
    };
    EpubInst* inst = newEpubInst();
    testing::internal::CaptureStderr();
    const int loaded = loadDocument(inst, path.c_str());
    const int chapters = getChapterCount(inst);
    const int count = getPageCount(inst);
    fz_page* page = getPage(inst, 0);
    fz_link* links = page ? getLinks(inst, page) : nullptr;
    fz_stext_page* text = page ? getStextPage(inst, page) : nullptr;
    Render render;
    render.width = render.height = render.components = -7;
    render.status = getPagePixmap(inst, 0, &render.samples, &render.width, &render.height, &render.components);
    int width = -7, height = -7;
    const int measured = getOriginalWH(inst, &width, &height);
    fz_outline* outline = getOutLine2(inst);
    for (fz_outline* entry = outline; entry; entry = entry->next) {
        const fz_location at = resolveLink(inst, entry);
        expect(at.chapter >= -1 && at.page >= -1, "outline location");
    }
    if (links) getLinkDest(inst, links->uri);
    releaseOutline(inst, outline);
    releaseStextPage(inst, text);
    releaseLinks(inst, links);
    releasePage(inst, page);
    clearMuPDF(inst);
    const std::string log = testing::internal::GetCapturedStderr();
    freeEpubInst(inst);

    const auto has = [&](const char* line) { return log.find(line) != std::string::npos; };
    expect(loaded == 0 || loaded == 1, "loadDocument " + std::to_string(loaded));
    expect(loaded == 0 || has("libepub debug: cannot open document: "), "no line for the failed load");
    expect(chapters >= 0, "chapter count " + std::to_string(chapters));
    expect(count >= -1, "page count " + std::to_string(count));
    expect(count != -1 || has("cannot count number of pages: ") || has("getPageCount: no open document"),
           "no line for the failed count");
    expect(page || has("error: ") || has("getPage: no open document"), "no line for the missing page");
    expect(render.status == 0 || render.status == 1, "getPagePixmap " + std::to_string(render.status));
    expect(render.status == 1 || (render.samples && render.width > 0 && render.height > 0 && render.components == 3),
           "a rendered page without pixels");
    expect(render.status == 0 || render.width == -7, "outputs of a failed render changed");
    expect(render.status == 0 || has("cannot render page 0. err: ") || has("getPagePixmap: no open document"),
           "no line for the failed render");
    expect(measured == 0 || measured == 1, "getOriginalWH " + std::to_string(measured));
    expect(measured == 1 || (width >= 0 && height >= 0), "a negative page size");
    return faults;
}

TEST(DamagedBooks, GiveDocumentedResults) {
    const std::uint32_t seed = iw::test::mutationSeed("EPUB_ENGINE_MUTATION_SEED", 1699609999u);
    std::printf("mutation seed %u (EPUB_ENGINE_MUTATION_SEED=%u replays it)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
    iw::test::Mutator mutator(seed);
    const std::string originals[] = {threeChapterBook().bytes(), threeChapterBook().uncompressed().bytes()};
    iw::test::TempFolder folder;
    const std::string path = folder.file("damaged.epub");
    for (int round = 0; round < 500; ++round) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << mutator.mutate(originals[round % 2]);
        ASSERT_EQ(readerRound(path), "") << "round " << round << " of seed " << seed;
    }
}

}  // namespace
}  // namespace epub_engine::test
