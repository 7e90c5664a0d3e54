// Highlights and underlines: made, read back through MuPDF after a save and a reload, listed,
// given contents and deleted; the low-level walk of a page's annotations.

#include "engine_fixtures.h"
#include "note_fixture/file_bytes.h"
#include "pdf_fixture/marker_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

namespace pdf_engine::test {
namespace {

using testing::HasSubstr;

// What MuPDF reads of one annotation of a saved file.
struct StoredAnnot {
    // No MuPDF annotation type is -1, so a record that was never filled cannot pass for a real
    // one.
    int type = -1;
    int colorComponents = 0;
    // Room for up to four components, as in CMYK; colorComponents tells how many of them MuPDF
    // filled.
    float color[4] = {};
    std::string contents;
    int64_t created = 0, modified = 0;
};

// Reads the file with a MuPDF context of its own, apart from any engine instance, so the tests see
// what save wrote and not what an open instance still holds in memory.
std::vector<StoredAnnot> storedAnnots(const std::string& path, int pageNumber) {
    std::vector<StoredAnnot> found;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    fz_register_document_handlers(ctx);
    pdf_document* doc = pdf_open_document(ctx, path.c_str());
    pdf_page* page = pdf_load_page(ctx, doc, pageNumber);
    for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
        StoredAnnot stored;
        stored.type = pdf_annot_type(ctx, annot);
        pdf_annot_color(ctx, annot, &stored.colorComponents, stored.color);
        // The assignment copies the text, which matters because MuPDF owns the returned string and
        // the document is dropped before the records are used.
        stored.contents = pdf_annot_contents(ctx, annot);
        stored.created = pdf_annot_creation_date(ctx, annot);
        stored.modified = pdf_annot_modification_date(ctx, annot);
        found.push_back(stored);
    }
    // The context goes last, since the drops of the page and the document need it.
    fz_drop_page(ctx, &page->super);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return found;
}

// The quads of the selection over the given line of page 0.
std::vector<fz_quad> lineQuads(MuPdfInst* inst, float fromX, float toX, float y) {
    fz_page* page = getPage(inst, 0);
    fz_stext_page* text = getStextPage(inst, page);
    // Eight quads are the most this helper can return. The vector is sized first because
    // highlightInPage writes straight into its storage, then cut to the number found; a failed
    // call reports 0 and leaves it empty.
    std::vector<fz_quad> quads(8);
    int count = 0;
    // Both ends share one y, which keeps the selection on a single line. For the first line y is
    // 88, 4 above the baseline at 92, so it runs through the letters.
    highlightInPage(inst, text, fromX, y, toX, y, quads.data(), static_cast<int>(quads.size()), &count);
    quads.resize(count);
    releaseStextPage(inst, text);
    releasePage(inst, page);
    return quads;
}

// The first line of the fixture's page 1 (baseline 700 of 792: y 92 in page space).
std::vector<fz_quad> firstLine(MuPdfInst* inst) { return lineQuads(inst, 73, 180, 88); }

class AnnotationTest : public ThreePageTest {
protected:
    // folder_ comes from the base fixture and is therefore ready when this initializer runs.
    std::string saved_ = folder_.file("saved.pdf");
};

// The meaning of colorType depends on the type: 3 is blue for a highlight (type 0) but red for an
// underline (type 1).
TEST_F(AnnotationTest, MarksReadBackAfterSaveWithTheirColoursAndDates) {
    const struct {
        int type, colorType, storedType;
        std::vector<float> color;  // empty: the engine's default
    } cases[] = {
        {0, 1, PDF_ANNOT_HIGHLIGHT, {0, 1, 0}},
        {0, 3, PDF_ANNOT_HIGHLIGHT, {0, 0, 1}},
        {0, 2, PDF_ANNOT_HIGHLIGHT, {}},
        {1, 3, PDF_ANNOT_UNDERLINE, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " colorType " << c.colorType);
        // Each case opens the untouched fixture again. With one shared instance the marks would
        // pile up, and the check for exactly one stored annotation would fail from the second case
        // on.
        Instance inst = openInstance(path_);
        std::vector<fz_quad> quads = firstLine(inst.get());
        ASSERT_FALSE(quads.empty());
        setHighlightOrUnderline(inst.get(), 0, "a note", quads.data(), static_cast<int>(quads.size()), c.type,
                                c.colorType);
        ASSERT_EQ(save(inst.get(), saved_.c_str()), 0);
        const std::vector<StoredAnnot> stored = storedAnnots(saved_, 0);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].type, c.storedType);
        EXPECT_EQ(stored[0].contents, "a note");
        EXPECT_EQ(stored[0].created, 1699609230);
        EXPECT_EQ(stored[0].modified, 1699609999);
        // For the default colour the test fixes no value; the type, contents and dates above are
        // still checked.
        if (c.color.empty()) continue;
        ASSERT_EQ(stored[0].colorComponents, 3);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(stored[0].color[i], c.color[i]);
    }
    Instance inst = openInstance(path_);
    std::vector<fz_quad> quads = firstLine(inst.get());
    // Type 5 is neither highlight nor underline. The call returns nothing, so the saved file is
    // where its lack of effect shows, and the save itself must still succeed.
    setHighlightOrUnderline(inst.get(), 0, "none", quads.data(), static_cast<int>(quads.size()), 5, 1);
    ASSERT_EQ(save(inst.get(), saved_.c_str()), 0);
    EXPECT_TRUE(storedAnnots(saved_, 0).empty()) << "type 5 adds nothing";
}

TEST_F(AnnotationTest, ListsHighlightsWithTheTextUnderTheFirstQuad) {
    Instance inst = openInstance(path_);
    CHighlightInfos none = testAnnot(inst.get());
    EXPECT_EQ(none.length, 0);
    // An empty list already has storage for ten items, so it has to be given to freeHighlightInfos
    // like a full one.
    EXPECT_EQ(none.capacity, 10);
    EXPECT_NE(none.items, nullptr);
    freeHighlightInfos(none);

    // Over the first two lines: the item has the first line's text and spans both quads.
    std::vector<fz_quad> twoLines = lineQuads(inst.get(), 73, 200, 88);
    // The second line is selected by a call of its own and its quads are appended, which makes one
    // annotation of several quads in reading order.
    const std::vector<fz_quad> second = lineQuads(inst.get(), 73, 200, 125);
    twoLines.insert(twoLines.end(), second.begin(), second.end());
    ASSERT_GE(twoLines.size(), 2u);
    setHighlightOrUnderline(inst.get(), 0, "two", twoLines.data(), static_cast<int>(twoLines.size()), 0, 1);
    CHighlightInfos one = testAnnot(inst.get());
    ASSERT_EQ(one.length, 1);
    EXPECT_EQ(one.items[0].page, 0);
    EXPECT_EQ(one.items[0].flag, 1);
    EXPECT_THAT(one.items[0].text, HasSubstr("quick brown"));
    EXPECT_THAT(one.items[0].text, testing::Not(HasSubstr("lazy")));
    // The item's rectangle is put together from two quads: the left and top edges come from the
    // first, the right and bottom edges from the last. The small tolerance allows for rounding, as
    // MuPDF converts quads to PDF space when it stores them and back when it reads them.
    const fz_rect first = fz_rect_from_quad(twoLines.front()), last = fz_rect_from_quad(twoLines.back());
    EXPECT_NEAR(one.items[0].x0, first.x0, 0.01);
    EXPECT_NEAR(one.items[0].y0, first.y0, 0.01);
    EXPECT_NEAR(one.items[0].x1, last.x1, 0.01);
    EXPECT_NEAR(one.items[0].y1, last.y1, 0.01);
    freeHighlightInfos(one);

    std::vector<fz_quad> quads = firstLine(inst.get());
    // Ten more marks join the two-line one, which makes eleven. That is one more than the initial
    // capacity of 10, so the list has to grow, here to 20. The marks lie on the same quad, which
    // shows that equal highlights are listed separately.
    for (int i = 0; i < 10; ++i) setHighlightOrUnderline(inst.get(), 0, "", quads.data(), 1, 0, 1);
    CHighlightInfos eleven = testAnnot(inst.get());
    EXPECT_EQ(eleven.length, 11);
    EXPECT_EQ(eleven.capacity, 20);
    freeHighlightInfos(eleven);
}

// The two exports match in opposite directions. Setting contents needs a rectangle that lies
// within the annotation's quad, while deleting needs one that encloses the quad, so the same small
// rectangle succeeds in the first and removes nothing in the second.
TEST_F(AnnotationTest, DeletesByContainedQuadAndSetsContentsByContainingQuad) {
    Instance inst = openInstance(path_);
    std::vector<fz_quad> quads = firstLine(inst.get());
    setHighlightOrUnderline(inst.get(), 0, "", quads.data(), 1, 0, 1);
    const fz_rect quad = fz_rect_from_quad(quads[0]);

    // One unit smaller on each side than the quad, so it is strictly inside.
    fz_rect inside{quad.x0 + 1, quad.y0 + 1, quad.x1 - 1, quad.y1 - 1};
    // Here 1 means that contents were set and 0 that nothing matched, unlike save, where 0 is
    // success.
    EXPECT_EQ(setAnnotationContents(inst.get(), 0, &inside, 1, "noted", PDF_ANNOT_HIGHLIGHT), 1);
    EXPECT_EQ(setAnnotationContents(inst.get(), 1, &inside, 1, "noted", PDF_ANNOT_HIGHLIGHT), 0) << "no annotations";

    fz_rect smaller = inside;
    deleteAnnotationByType(inst.get(), 0, &smaller, 1, PDF_ANNOT_HIGHLIGHT);
    CHighlightInfos kept = testAnnot(inst.get());
    EXPECT_EQ(kept.length, 1) << "a quad larger than the rectangle stays";
    freeHighlightInfos(kept);
    // One unit larger on each side, so the quad is strictly inside.
    fz_rect larger{quad.x0 - 1, quad.y0 - 1, quad.x1 + 1, quad.y1 + 1};
    // The contents are checked in a saved file, so the save has to come before the deletion below.
    // The use of at(0) turns a missing annotation into a test failure by exception instead of a
    // read past the end.
    ASSERT_EQ(save(inst.get(), saved_.c_str()), 0);
    EXPECT_EQ(storedAnnots(saved_, 0).at(0).contents, "noted");
    deleteAnnotationByType(inst.get(), 0, &larger, 1, PDF_ANNOT_HIGHLIGHT);
    CHighlightInfos left = testAnnot(inst.get());
    EXPECT_EQ(left.length, 0);
    freeHighlightInfos(left);
}

TEST_F(AnnotationTest, WalksThePageAndAnswersForAStamp) {
    const std::string picture = folder_.file("marker.png");
    iw::test::writeMarkerPicture(picture, iw::test::kMarkerRed, iw::test::MarkerCorner::TopLeft);
    Instance inst = openInstance(path_);
    std::vector<fz_quad> quads = firstLine(inst.get());
    setHighlightOrUnderline(inst.get(), 0, "", quads.data(), 1, 0, 1);
    // The stamp is added after the highlight, and the walk below relies on that order: highlight
    // first, stamp second, then null.
    ASSERT_EQ(addBitmap(inst.get(), picture.c_str(), 0, 0, 0), 1);

    fz_page* page = getPage(inst.get(), 0);
    pdf_page* pdfPage = fromFZPage(inst.get(), page);
    pdf_annot* highlight = pdfFirstAnnot(inst.get(), pdfPage);
    ASSERT_NE(highlight, nullptr);
    // The two kinds answer in opposite ways. A highlight is described by its quads and has no
    // rectangle of its own; a stamp has a rectangle, and its quad count is -1 and not 0.
    EXPECT_EQ(pdfQuadPointCount(inst.get(), highlight), 1);
    EXPECT_EQ(pdfAnnotHasRect(inst.get(), highlight), 0);
    pdf_annot* stamp = pdfNextAnnot(inst.get(), highlight);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(pdfNextAnnot(inst.get(), stamp), nullptr);
    EXPECT_EQ(pdfQuadPointCount(inst.get(), stamp), -1);
    EXPECT_EQ(pdfAnnotHasRect(inst.get(), stamp), 1);

    const std::string errors = stderrOf([&] {
        // A stamp has no quad points, so asking for one makes MuPDF throw, and the export then
        // returns an empty rectangle. The edges are compared bit by bit: x0 is a huge positive
        // number and y1 a huge negative one, so the low corner lies beyond the high corner.
        const fz_rect empty = getRectFromPdfAnnotQuadPoint(inst.get(), stamp, 0);
        EXPECT_EQ(std::bit_cast<uint32_t>(empty.x0), 0x4EFFFFFFu);
        EXPECT_EQ(std::bit_cast<uint32_t>(empty.y1), 0xCF000000u);
    });
    EXPECT_THAT(errors, HasSubstr("error: "));
    // This failure costs the whole instance, unlike the refusals tested further down. After it,
    // the annotation pointers taken above must not be used again.
    EXPECT_EQ(inst->context, nullptr) << "the instance is torn down";
    releasePage(inst.get(), page);
}

TEST_F(AnnotationTest, AnEmptyInstanceGetsFailureValues) {
    // This instance never loaded a document, so there is no context to work with.
    Instance inst(newMuPdfInst());
    fz_rect rect{0, 0, 10, 10};
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(setAnnotationContents(inst.get(), 0, &rect, 1, "x", 8), 0); }),
                HasSubstr("setAnnotationContents: no open document"));
    CHighlightInfos none = testAnnot(inst.get());
    EXPECT_EQ(none.length, 0);
    // The list of a failed call is released in the same way as any other.
    freeHighlightInfos(none);
}

}  // namespace
}  // namespace pdf_engine::test

namespace pdf_engine::test {
namespace {

// A page that cannot be read is left out of the list; the other pages' highlights remain.
TEST_F(AnnotationTest, AnUnreadablePageIsSkippedByTheList) {
    {
        // The inner scope ends the first instance before its saved file is read and damaged.
        Instance inst = openInstance(path_);
        for (int page : {0, 1}) {
            // The corners are given as upper left, upper right, lower left, lower right: a box
            // from x 72 to 170 and y 80 to 95.
            fz_quad quad = fz_make_quad(72, 80, 170, 80, 72, 95, 170, 95);
            setHighlightOrUnderline(inst.get(), page, "", &quad, 1, 0, 1);
        }
        ASSERT_EQ(save(inst.get(), saved_.c_str()), 0);
    }
    std::string bytes;
    {
        std::ifstream in(saved_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto kids = bytes.find("/Kids[");
    ASSERT_NE(kids, std::string::npos);
    // The 6 is the length of "/Kids[", so this is the first digit of the first page's object
    // number.
    const auto firstKid = kids + 6;
    // The number is replaced up to the next space: "/Kids[3 0 R" would become "/Kids[99999 0 R", a
    // reference to an object the file does not have. The text grows, so the offsets after it no
    // longer fit, and opening the file leans on MuPDF rebuilding a broken cross-reference table.
    bytes.replace(firstKid, bytes.find(' ', firstKid) - firstKid, "99999");
    const std::string damaged = folder_.file("damaged.pdf");
    std::ofstream(damaged, std::ios::binary) << bytes;

    Instance inst = openInstance(damaged);
    CHighlightInfos infos{};
    const std::string errors = stderrOf([&] { infos = testAnnot(inst.get()); });
    EXPECT_THAT(errors, HasSubstr("error: "));
    EXPECT_EQ(infos.length, 1);
    if (infos.length == 1) {
        // The remaining highlight keeps its real page index; skipping page 0 does not renumber the
        // pages after it.
        EXPECT_EQ(infos.items[0].page, 1);
    }
    freeHighlightInfos(infos);
    EXPECT_NE(inst->context, nullptr) << "the document stays open";
}

// A page whose object is unreadable, or whose /Annots is no array, cannot take a new mark or
// stamp: each export fails with its error line and the document stays open for the others.
TEST_F(AnnotationTest, APageThatCannotTakeAnAnnotationRefusesMarksAndStamps) {
    // The first damage breaks the key of the page's first entry. The second swaps the rotation of
    // page 1 for an /Annots entry holding the plain integer 990; both texts there are 13
    // characters long.
    const struct {
        const char* what;
        int page;
        std::string from, to;  // the same length, so the cross-reference table stays right
    } damages[] = {
        {"an unreadable page object", 0, "<</Type /Page /Parent 2 0 R", "<<?Type /Page /Parent 2 0 R"},
        {"/Annots that is no array", 1, "/Rotate -90>>", "/Annots 990>>"},
    };
    const std::string marker = folder_.file("marker.png"), damaged = folder_.file("damaged.pdf");
    iw::test::writeMarkerPicture(marker, iw::test::kMarkerRed, iw::test::MarkerCorner::TopLeft);
    const std::string original = iw::test::readFileBytes(path_);
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each round starts from the undamaged bytes, so it tests one damage alone.
        std::string bytes = original;
        const auto at = bytes.find(damage.from);
        // Should the fixture's wording change, this stops the test instead of letting it run on an
        // undamaged file.
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, damage.from.size(), damage.to);
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
        Instance inst = openInstance(damaged);
        fz_quad quad = fz_make_quad(72, 80, 170, 80, 72, 95, 170, 95);
        // Highlight and underline are both tried, and each has to be refused with the same line.
        for (int type : {0, 1}) {
            EXPECT_THAT(stderrOf([&] { setHighlightOrUnderline(inst.get(), damage.page, "", &quad, 1, type, 1); }),
                        HasSubstr("error: page cannot take annotations"));
        }
        EXPECT_THAT(stderrOf([&] { EXPECT_EQ(addBitmap(inst.get(), marker.c_str(), damage.page, 0, 0), 0); }),
                    HasSubstr("error: page cannot take annotations"));
        ASSERT_NE(inst->context, nullptr) << "the document stays open";
        // Page 2 is left whole by both damages, so it shows that the refusals did no harm to the
        // instance. Whatever is printed here is captured and not checked.
        stderrOf([&] { setHighlightOrUnderline(inst.get(), 2, "", &quad, 1, 0, 1); });
        CHighlightInfos infos{};
        stderrOf([&] { infos = testAnnot(inst.get()); });
        // One item in all also proves that the refused calls left no half-made annotation behind.
        ASSERT_EQ(infos.length, 1) << "another page takes a mark";
        EXPECT_EQ(infos.items[0].page, 2);
        freeHighlightInfos(infos);
    }
}

}  // namespace
}  // namespace pdf_engine::test
