// The instance's life and the document and page queries.

#include "engine_fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace pdf_engine::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// A PDF has a single chapter in MuPDF, so the chapter's page count equals the document's, and page
// number 2 is page 2 of chapter 0.
TEST_F(ThreePageTest, CountsPagesChaptersAndLocations) {
    Instance inst = openInstance(path_);
    EXPECT_EQ(getPageCount(inst.get()), 3);
    EXPECT_EQ(getChapterCount(inst.get()), 1);
    EXPECT_EQ(getPageByChapter(inst.get(), 0), 3);
    const fz_location location = fzLocationFromPageNumber(inst.get(), 2);
    EXPECT_EQ(location.chapter, 0);
    EXPECT_EQ(location.page, 2);
    float width = 0, height = 0;
    EXPECT_EQ(getOriginalWH(inst.get(), &width, &height, 0), 0);
    EXPECT_FLOAT_EQ(width, 612);
    EXPECT_FLOAT_EQ(height, 792);
}

TEST_F(ThreePageTest, ReadsOnlyThePagesOwnIntegerRotation) {
    Instance inst = openInstance(path_);
    EXPECT_EQ(getRotate(inst.get(), 0), 0);
    EXPECT_EQ(getRotate(inst.get(), 1), 270);
    EXPECT_EQ(getRotate(inst.get(), 2), 0) << "a /Rotate of the parent node is not looked up";

    // A value counts only when it is written as an integer, so 90.0 and a name both give 0.
    // Negative angles are brought into the range from 0 to 359: -450 plus 720 is 270, and -360
    // becomes 0. Positive ones are returned as they are, so 450 stays 450.
    const struct {
        const char* own;
        int expected;
    } cases[] = {{"90.0", 0}, {"-450", 270}, {"450", 450}, {"/Quarter", 0}, {"-360", 0}};
    iw::test::PdfBuilder pdf;
    // Each case gets a page of its own, in table order, so the page index below is also the case
    // index.
    for (const auto& c : cases) pdf.page(200, 200).rotate(c.own);
    const std::string path = folder_.file("rotations.pdf");
    pdf.write(path);
    Instance rotations = openInstance(path);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(getRotate(rotations.get(), i), cases[i].expected) << cases[i].own;
}

TEST_F(ThreePageTest, LogsTheVersionLineAndThePageLine) {
    // The instance is made by hand and loaded inside the capture because the version line is
    // printed by loadDocument.
    Instance inst(newMuPdfInst());
    const std::string log = stderrOf([&] {
        ASSERT_EQ(loadDocument(inst.get(), path_.c_str()), 0);
        fz_page* page = getPage(inst.get(), 0);
        EXPECT_NE(page, nullptr);
        releasePage(inst.get(), page);
    });
    // The MuPDF version is spelled out here and for getVersion below; both have to change when the
    // library is updated.
    EXPECT_THAT(log, HasSubstr("libmupdf debug: loadDocument FZ_VERSION 1.26.10\n"));
    EXPECT_THAT(log, HasSubstr("libmupdf debug: getPage pageNumber 0\n\n"));
    EXPECT_STREQ(getVersion(), "1.26.10");
}

TEST_F(ThreePageTest, MetadataIsAFreeableCopy) {
    Instance inst = openInstance(path_);
    char* title = getMetaData(inst.get(), "info:Title");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, kTitle);
    // The string comes from malloc and belongs to the caller, so free is the right release and
    // delete is not.
    std::free(title);
    char* absent = getMetaData(inst.get(), "info:Subject");
    // A key without a value gives an empty string that must be freed as well. Null is kept for
    // failure, as with the null key below.
    ASSERT_NE(absent, nullptr);
    EXPECT_STREQ(absent, "");
    std::free(absent);
    EXPECT_EQ(getMetaData(inst.get(), nullptr), nullptr);
    EXPECT_EQ(getPageCount(inst.get()), 3) << "a null key leaves the document alone";
}

TEST_F(ThreePageTest, SetMetadataIsKeptBySave) {
    // MuPDF sets info: keys only in an existing information dictionary.
    iw::test::PdfBuilder bare;
    bare.page(200, 200);
    const std::string barePath = folder_.file("bare.pdf");
    bare.write(barePath);
    Instance plain = openInstance(barePath);
    // The return value 1 is failure. The document has no information dictionary, and the refusal
    // must not close it.
    EXPECT_EQ(setMetadata(plain.get(), "info:Producer", "Inkwarden Tandro"), 1);
    EXPECT_EQ(getPageCount(plain.get()), 1) << "the document stays open";

    Instance inst = openInstance(path_);
    EXPECT_EQ(setMetadata(inst.get(), "info:Producer", "Inkwarden Tandro"), 0);
    // Null keys and null values are refused. The file saved afterwards still has the producer set
    // before, so these calls did not erase it.
    EXPECT_EQ(setMetadata(inst.get(), nullptr, "x"), 1);
    EXPECT_EQ(setMetadata(inst.get(), "info:Producer", nullptr), 1);
    const std::string saved = folder_.file("produced.pdf");
    ASSERT_EQ(save(inst.get(), saved.c_str()), 0);
    Instance reopened = openInstance(saved);
    // The title is read as well, to show that setting one key leaves the others in place.
    for (const auto& [key, value] : {std::pair{"info:Producer", "Inkwarden Tandro"}, std::pair{"info:Title", kTitle}}) {
        char* read = getMetaData(reopened.get(), key);
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read, value) << key;
        std::free(read);
    }
}

TEST(PdfEngineStubs, AnswerTheirConstants) {
    EXPECT_STREQ(get_devices_json(), "[{}]");
    // The second call shows that the answer is not used up or altered by the first.
    EXPECT_STREQ(get_devices_json(), "[{}]");
    EXPECT_EQ(open_device(), -1);
    EXPECT_EQ(close_device(), -1);
    EXPECT_EQ(read_input_report(), -1);
    EXPECT_EQ(send_output_report(), -1);
    // The rotation is applied before the scaling. The scale matrix has a = 2 and d = 3; a quarter
    // turn in front of it moves 3 into b and -2 into c and leaves a at 0. In the other order b
    // would be 2 and c would be -3.
    const fz_matrix scaled = getPreRotate(getScale(2, 3), 90);
    EXPECT_FLOAT_EQ(scaled.a, 0);
    EXPECT_FLOAT_EQ(scaled.b, 3);
    EXPECT_FLOAT_EQ(scaled.c, -2);
}

TEST_F(ThreePageTest, MissingFileLeavesTheInstanceEmptyAndLoadableAgain) {
    Instance inst(newMuPdfInst());
    const std::string missing = folder_.file("missing.pdf");
    const std::string log = stderrOf([&] { EXPECT_EQ(loadDocument(inst.get(), missing.c_str()), 1); });
    EXPECT_THAT(log, HasSubstr("cannot open document: "));
    // A failed load leaves neither a context nor a document behind, which is why the same instance
    // can be loaded again below without a clear in between.
    EXPECT_EQ(inst->context, nullptr);
    EXPECT_EQ(inst->document, nullptr);
    EXPECT_EQ(loadDocument(inst.get(), path_.c_str()), 0);
    EXPECT_EQ(getPageCount(inst.get()), 3);
}

TEST_F(ThreePageTest, ClearDropsOnceAndTheInstanceLoadsAgain) {
    Instance inst = openInstance(path_);
    clearMuPDF(inst.get());
    EXPECT_EQ(inst->context, nullptr);
    EXPECT_EQ(inst->textBuffer, nullptr);
    // The whole output is compared, not a part of it: clearing an instance that is already empty
    // prints its log line and no error.
    EXPECT_EQ(stderrOf([&] { clearMuPDF(inst.get()); }), "libmupdf debug: clearMuPDF \n");
    // Clearing empties the instance but does not free it, so it can take a new document.
    EXPECT_EQ(loadDocument(inst.get(), path_.c_str()), 0);
    EXPECT_EQ(getPageCount(inst.get()), 3);
    EXPECT_FLOAT_EQ(inst->scale, 1.0f);
}

TEST_F(ThreePageTest, EncryptedCopyAsksForItsPasswordAndNeverPrintsIt) {
    const std::string encrypted = folder_.file("locked.pdf");
    const std::string password = "s3cret-Pa55";
    iw::test::writeEncryptedPdf(path_, encrypted, password);
    Instance inst(newMuPdfInst());
    const std::string log = stderrOf([&] {
        // Loading a locked file succeeds. The password is a separate step, and the page count is
        // read after it has been accepted.
        ASSERT_EQ(loadDocument(inst.get(), encrypted.c_str()), 0);
        EXPECT_EQ(needsPassword(inst.get()), 1);
        EXPECT_EQ(authenticatePassword(inst.get(), "wrong"), 0);
        // MuPDF answers with bits that tell whether the user or the owner password matched, so the
        // test asks for any positive number.
        EXPECT_GT(authenticatePassword(inst.get(), password.c_str()), 0);
        EXPECT_EQ(getPageCount(inst.get()), 3);
    });
    EXPECT_THAT(log, HasSubstr("libmupdf debug: authenticatePassword\n"));
    // The log covers both the wrong and the right attempt, so the check spans the whole exchange.
    EXPECT_THAT(log, Not(HasSubstr(password)));
}

// Each export that needs a document, called on an Empty and on a null instance, with the open
// document's page, text, links and annotation and with null ones: its failure value and
// "<export>: no open document" (the instance is checked before the other arguments).
TEST_F(ThreePageTest, ExportsWithoutADocumentFailWithTheirLine) {
    // One instance without a document takes the failing calls; the other supplies genuine objects,
    // so a failure cannot be blamed on a bad argument.
    Instance empty(newMuPdfInst());
    Instance open = openInstance(path_);
    fz_page* page = getPage(open.get(), 0);
    fz_stext_page* text = getStextPage(open.get(), page);
    fz_link* links = getLinks(open.get(), page);
    ASSERT_NE(links, nullptr);
    fz_outline* outline = getOutLine2(open.get());
    ASSERT_NE(outline, nullptr);
    fz_quad quads[4];
    fz_quad highlight = fz_make_quad(72, 80, 180, 80, 72, 95, 180, 95);
    setHighlightOrUnderline(open.get(), 0, "kept", &highlight, 1, 0, 1);
    // The page is fetched after the highlight is made, so that its annotation list has an entry to
    // hand to the annotation exports.
    fz_page* annotated = getPage(open.get(), 0);
    pdf_annot* annot = pdfFirstAnnot(open.get(), fromFZPage(open.get(), annotated));
    ASSERT_NE(annot, nullptr);
    fz_rect rect{0, 0, 10, 10};

    // What the cases pass besides the instance: the open document's objects, or nulls.
    fz_page* pageArg = page;
    pdf_page* pdfPageArg = fromFZPage(open.get(), annotated);
    fz_stext_page* textArg = text;
    fz_link* linksArg = links;
    pdf_annot* annotArg = annot;
    fz_quad* quadsArg = &highlight;
    fz_rect* rectsArg = &rect;
    const char* pathArg = path_.c_str();

    struct Case {
        const char* name;
        // Returns true when the export gave its failure value. Exports that return nothing end in
        // a comma and true, so for them the log line is the check that counts.
        std::function<bool(MuPdfInst*)> failsAsDocumented;
    };
    const Case cases[] = {
        {"needsPassword", [](MuPdfInst* i) { return needsPassword(i) == -1; }},
        {"authenticatePassword", [](MuPdfInst* i) { return authenticatePassword(i, "x") == -1; }},
        {"getPageCount", [](MuPdfInst* i) { return getPageCount(i) == -1; }},
        {"getChapterCount", [](MuPdfInst* i) { return getChapterCount(i) == 0; }},
        {"getPageByChapter", [](MuPdfInst* i) { return getPageByChapter(i, 0) == -1; }},
        {"fzLocationFromPageNumber",
         [](MuPdfInst* i) {
             const fz_location l = fzLocationFromPageNumber(i, 0);
             return l.chapter == -1 && l.page == -1;
         }},
        {"getPage", [](MuPdfInst* i) { return getPage(i, 0) == nullptr; }},
        {"fromFZPage", [&](MuPdfInst* i) { return fromFZPage(i, pageArg) == nullptr; }},
        {"getOriginalWH",
         [](MuPdfInst* i) {
             // The sevens are markers: on failure getOriginalWH must leave both outputs as they
             // were.
             float w = 7, h = 7;
             return getOriginalWH(i, &w, &h, 0) == 1 && w == 7 && h == 7;
         }},
        {"getRotate", [](MuPdfInst* i) { return getRotate(i, 1) == 0; }},
        {"getMetaData", [](MuPdfInst* i) { return getMetaData(i, "info:Title") == nullptr; }},
        {"setMetadata", [](MuPdfInst* i) { return setMetadata(i, "info:Producer", "p") == 1; }},
        {"getPagePixmap",
         [](MuPdfInst* i) {
             unsigned char* pixels = nullptr;
             int w = 0, h = 0, n = 0;
             return getPagePixmap(i, 0, &pixels, &w, &h, &n, 1) == 1 && pixels == nullptr;
         }},
        {"getStextPage", [&](MuPdfInst* i) { return getStextPage(i, pageArg) == nullptr; }},
        {"getStringByStextPageRect",
         [&](MuPdfInst* i) { return getStringByStextPageRect(i, textArg, fz_rect{0, 0, 612, 792}) == nullptr; }},
        {"getPageText",
         [](MuPdfInst* i) {
             unsigned char* data = nullptr;
             // getPageText must leave length alone on failure, so the marker -5 has to survive.
             // highlightInPage below differs: it must overwrite the same marker with 0.
             int length = -5;
             return getPageText(i, 0, &data, &length) == 1 && length == -5;
         }},
        {"highlightInPage",
         [&](MuPdfInst* i) {
             int count = -5;
             highlightInPage(i, textArg, 0, 0, 612, 792, quads, 4, &count);
             return count == 0;
         }},
        {"getLinks", [&](MuPdfInst* i) { return getLinks(i, pageArg) == nullptr; }},
        {"getLinkDest",
         [&](MuPdfInst* i) {
             // The path only decides whether a uri or null is passed; its text is not used. On
             // failure the destination has -1 for chapter and page but still a valid type.
             const fz_link_dest d = getLinkDest(i, pathArg ? "#page=1" : nullptr);
             return d.loc.chapter == -1 && d.loc.page == -1 && d.type == FZ_LINK_DEST_XYZ;
         }},
        {"resolveLink",
         [&](MuPdfInst* i) {
             // The outline stays the open document's in both rounds, as it is not among the
             // arguments set to null below.
             const fz_location l = resolveLink(i, outline);
             return l.chapter == -1 && l.page == -1;
         }},
        {"formatLinkURI", [](MuPdfInst* i) { return formatLinkURI(i, fz_make_link_dest_xyz(0, 1, 0, 0, 0)) == nullptr; }},
        {"createLink", [](MuPdfInst* i) { return createLink(i, 0, fz_rect{0, 0, 10, 10}, "#page=1") == 0; }},
        {"deleteLink", [&](MuPdfInst* i) { return deleteLink(i, pageArg, linksArg), true; }},
        {"getOutLine", [](MuPdfInst* i) { return getOutLine(i) == 1; }},
        {"getOutLine2", [](MuPdfInst* i) { return getOutLine2(i) == nullptr; }},
        {"pdfFirstAnnot", [&](MuPdfInst* i) { return pdfFirstAnnot(i, pdfPageArg) == nullptr; }},
        {"pdfNextAnnot", [&](MuPdfInst* i) { return pdfNextAnnot(i, annotArg) == nullptr; }},
        {"pdfAnnotHasRect", [&](MuPdfInst* i) { return pdfAnnotHasRect(i, annotArg) == -1; }},
        {"pdfQuadPointCount", [&](MuPdfInst* i) { return pdfQuadPointCount(i, annotArg) == -1; }},
        {"getRectFromPdfAnnotQuadPoint",
         [&](MuPdfInst* i) { return fz_is_empty_rect(getRectFromPdfAnnotQuadPoint(i, annotArg, 0)); }},
        {"setHighlightOrUnderline",
         [&](MuPdfInst* i) { return setHighlightOrUnderline(i, 0, "x", quadsArg, 1, 0, 1), true; }},
        {"deleteAnnotationByType", [&](MuPdfInst* i) { return deleteAnnotationByType(i, 0, rectsArg, 1, 8), true; }},
        {"setAnnotationContents",
         [&](MuPdfInst* i) { return setAnnotationContents(i, 0, rectsArg, 1, "x", 8) == 0; }},
        {"addBitmap", [&](MuPdfInst* i) { return addBitmap(i, pathArg, 0, 0, 0) == 0; }},
        {"save", [&](MuPdfInst* i) { return save(i, pathArg) == 1; }},
        {"mergPdf", [&](MuPdfInst* i) { return mergPdf(i, pathArg) == 1; }},
        {"mergPdf2", [&](MuPdfInst* i) { return mergPdf2(i, pathArg, 0) == 1; }},
        {"deletePage", [](MuPdfInst* i) { return deletePage(i, 0, 1), true; }},
        {"testAnnot",
         [](MuPdfInst* i) {
             const CHighlightInfos infos = testAnnot(i);
             freeHighlightInfos(infos);
             // Reading length after the release is fine because the record is passed by value:
             // freeing gives back the items and leaves this copy's number unchanged.
             return infos.length == 0;
         }},
    };
    // The round with real arguments must come first, because the pointers are set to null for
    // good.
    for (const bool nullArguments : {false, true}) {
        if (nullArguments) {
            // The cases capture these variables by reference, so changing them here changes what
            // every case passes, and one table serves both rounds.
            pageArg = nullptr, pdfPageArg = nullptr, textArg = nullptr, linksArg = nullptr, annotArg = nullptr;
            quadsArg = nullptr, rectsArg = nullptr, pathArg = nullptr;
        }
        for (const Case& c : cases) {
            // The cast gives both list elements the same type; a bare nullptr would keep the
            // loop's list type from being deduced.
            for (MuPdfInst* inst : {empty.get(), static_cast<MuPdfInst*>(nullptr)}) {
                SCOPED_TRACE(std::string(c.name) + (inst ? " on an Empty instance" : " on null") +
                             (nullArguments ? " with null arguments" : ""));
                bool failed = false;
                const std::string log = stderrOf([&] { failed = c.failsAsDocumented(inst); });
                EXPECT_TRUE(failed);
                // In the second round the line must still name the document and not the null
                // argument, which proves that the instance is checked first.
                EXPECT_THAT(log, HasSubstr(std::string(c.name) + ": no open document\n"));
            }
        }
    }
    EXPECT_EQ(getPageCount(open.get()), 3) << "the open instance is untouched";
    // All of this was made through the open instance, so it is released before that instance ends
    // with the scope.
    releaseOutline(open.get(), outline);
    releaseLinks(open.get(), links);
    releaseStextPage(open.get(), text);
    releasePage(open.get(), annotated);
    releasePage(open.get(), page);
}

// Null pages, structured text, links and uris the engine would follow are refused before it
// runs, and the instance stays open.
TEST_F(ThreePageTest, NullArgumentsAreRefusedAndTheInstanceStaysOpen) {
    Instance inst = openInstance(path_);
    // The quad is left unset because the refused call must not get as far as using it.
    fz_quad quad;
    int count = -1;
    const struct {
        const char* line;
        // Each case returns true when the export gave its failure value. For highlightInPage that
        // means count went from -1 to 0.
        std::function<bool()> refused;
    } cases[] = {
        {"getStextPage: no page\n", [&] { return getStextPage(inst.get(), nullptr) == nullptr; }},
        {"fromFZPage: no page\n", [&] { return fromFZPage(inst.get(), nullptr) == nullptr; }},
        {"getLinks: no page\n", [&] { return getLinks(inst.get(), nullptr) == nullptr; }},
        {"deleteLink: no page\n", [&] { return deleteLink(inst.get(), nullptr, nullptr), true; }},
        {"getStringByStextPageRect: no structured text\n",
         [&] { return getStringByStextPageRect(inst.get(), nullptr, fz_rect{0, 0, 1, 1}) == nullptr; }},
        {"highlightInPage: no structured text\n",
         [&] { return highlightInPage(inst.get(), nullptr, 0, 0, 1, 1, &quad, 1, &count), count == 0; }},
        {"getLinkDest: no uri\n", [&] { return getLinkDest(inst.get(), nullptr).loc.page == -1; }},
    };
    for (const auto& c : cases) {
        bool refused = false;
        EXPECT_THAT(stderrOf([&] { refused = c.refused(); }), HasSubstr(c.line));
        EXPECT_TRUE(refused) << c.line;
        // The page count is asked after every case, so an export that tears the instance down is
        // caught at its own line and not at the end.
        EXPECT_EQ(getPageCount(inst.get()), 3) << c.line;
    }
    // resolveLink stands outside the table because only its result is checked for a null outline,
    // not a printed line.
    EXPECT_EQ(resolveLink(inst.get(), nullptr).page, -1);
}

}  // namespace
}  // namespace pdf_engine::test
