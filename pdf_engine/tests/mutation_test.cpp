// Damaged files: the fixture mutated 2,000 times by a seeded generator (a fixed seed, printed;
// PDF_ENGINE_MUTATION_SEED chooses another), each copy driven through the exports a reader and
// an editor use.
// Every result must be a documented value with its error line; nothing may crash or leak.

#include "engine_fixtures.h"
#include "pdf_fixture/mutator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pdf_engine::test {
namespace {

using testing::HasSubstr;

// MuPDF 1.21.1's outline loader (load_outline_sub) allocates a node and only then resolves its
// destination; when that raises (a damaged page tree: "malformed page tree") the node is not yet
// linked into the outline and is lost inside MuPDF, out of our reach. The leak checker ignores
// what one outline load of a damaged file allocates; every other test still checks outlines.
fz_outline* outlineOfDamagedFile(MuPdfInst* inst) {
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler lostByMuPdf;
#endif
    return getOutLine2(inst);
}

// A fixed seed, so every run damages the same copies; PDF_ENGINE_MUTATION_SEED explores others.
std::uint32_t mutationSeed() { return iw::test::mutationSeed("PDF_ENGINE_MUTATION_SEED", 1699609230u); }

// The reader's round over one file. Returns what went wrong, empty when every result was a
// documented value and each failure left its line.
std::string readerRound(const std::string& path) {
    std::string faults;
    auto expect = [&](bool condition, const std::string& fault) {
        if (!condition) faults += fault + "; ";
    };
    MuPdfInst* inst = newMuPdfInst();
    testing::internal::CaptureStderr();
    const int loaded = loadDocument(inst, path.c_str());
    const int count = getPageCount(inst);
    fz_page* page = getPage(inst, 0);
    const bool openWithPage = page && inst->context;
    fz_stext_page* text = page ? getStextPage(inst, page) : nullptr;
    const bool openAfterText = inst->context != nullptr;
    fz_link* links = page ? getLinks(inst, page) : nullptr;
    const bool openAfterLinks = inst->context != nullptr;
    unsigned char* pixels = nullptr;
    int width = -7, height = -7, components = -7;
    const int rendered = getPagePixmap(inst, 0, &pixels, &width, &height, &components, 0.5f);
    fz_outline* outline = outlineOfDamagedFile(inst);
    releaseOutline(inst, outline);
    releaseLinks(inst, links);
    releaseStextPage(inst, text);
    releasePage(inst, page);
    clearMuPDF(inst);
    const std::string log = testing::internal::GetCapturedStderr();
    freeMuPdfInst(inst);
    freePagePixmap(pixels);

    const auto has = [&](const char* line) { return log.find(line) != std::string::npos; };
    expect(loaded == 0 || loaded == 1, "loadDocument " + std::to_string(loaded));
    expect(loaded == 0 || has("cannot open document: "), "no line for the failed load");
    expect(count >= -1, "page count " + std::to_string(count));
    expect(count != -1 || has("cannot count number of pages: ") || has("getPageCount: no open document"),
           "no line for the failed count");
    expect(page || has("error: ") || has("getPage: no open document"), "no line for the missing page");
    expect(!openWithPage || text || has("error: "), "no line for the missing structured text");
    expect(!page || openAfterText || has("error: "), "no line for the teardown of getStextPage");
    expect(!page || openAfterLinks || !openAfterText || has("error: "), "no line for the teardown of getLinks");
    expect(rendered == 0 || rendered == 1, "getPagePixmap " + std::to_string(rendered));
    expect(rendered == 1 || (pixels && width >= 0 && height >= 0 && components == 3), "a rendered page without pixels");
    expect(rendered == 0 || has("cannot render page 0. err: ") || has("getPagePixmap: no open document"),
           "no line for the failed render");
    return faults;
}

// The editor's round over a file that opens: the highlight list, a highlight on page 0 and a
// save to another path. Returns what went wrong, empty when every result was a documented one.
std::string editorRound(const std::string& path, const std::string& savePath) {
    std::string faults;
    MuPdfInst* inst = newMuPdfInst();
    testing::internal::CaptureStderr();
    if (loadDocument(inst, path.c_str()) == 0) {
        const CHighlightInfos infos = testAnnot(inst);
        if (infos.length < 0 || infos.length > infos.capacity || (!infos.items && infos.capacity != 0))
            faults += "testAnnot record " + std::to_string(infos.length) + "/" + std::to_string(infos.capacity) + "; ";
        freeHighlightInfos(infos);
        fz_quad quad = fz_make_quad(72, 80, 170, 80, 72, 95, 170, 95);
        if (inst->context) setHighlightOrUnderline(inst, 0, "note", &quad, 1, 0, 1);
        const int saved = save(inst, savePath.c_str());
        if (saved != 0 && saved != 1) faults += "save " + std::to_string(saved) + "; ";
    }
    testing::internal::GetCapturedStderr();
    freeMuPdfInst(inst);
    return faults;
}

TEST_F(ThreePageTest, DamagedFilesGiveDocumentedResults) {
    const std::uint32_t seed = mutationSeed();
    std::printf("mutation seed %u (PDF_ENGINE_MUTATION_SEED=%u replays it)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
    iw::test::Mutator mutator(seed);
    iw::test::PdfBuilder fixture = threePageFixture();
    fixture.page(300, 300).image({20, 20, 280, 280}, 8, 8).filledRect({10, 10, 50, 50}, 0.2, 0.4, 0.6);
    const std::string original = fixture.bytes();
    const std::string path = folder_.file("damaged.pdf");
    for (int round = 0; round < 2000; ++round) {
        const std::string damaged = mutator.mutate(original);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        const std::string faults = readerRound(path);
        ASSERT_EQ(faults, "") << "round " << round << " of seed " << seed;
        ASSERT_EQ(editorRound(path, folder_.file("edited.pdf")), "") << "round " << round << " of seed " << seed;
    }
}

}  // namespace
}  // namespace pdf_engine::test
