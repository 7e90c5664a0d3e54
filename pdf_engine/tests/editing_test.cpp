// Stamps, new documents, merging, page deletion, copies with chosen pages and saving; every
// file written is checked by qpdf as well as reopened.

#include "engine_fixtures.h"
#include "pdf_fixture/marker_picture.h"
#include "sibling_write.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace pdf_engine::test {
namespace {

using iw::test::kMarkerGreen;
using iw::test::kMarkerHeight;
using iw::test::kMarkerRed;
using iw::test::kMarkerWidth;
using iw::test::MarkerCorner;
using iw::test::PdfBuilder;
using iw::test::writeMarkerPicture;
using testing::HasSubstr;
using testing::Not;

// The text of each page of the PDF at path.
std::vector<std::string> pageTexts(const std::string& path, const char* password = "") {
    // The result has one entry for each page even when the engine returns no string for it,
    // because a null becomes an empty string. Callers therefore use the vector's size as the page
    // count and the index as the page. The string is freed here with std::free, and the text page
    // is released before the page it was made from.
    std::vector<std::string> texts;
    Instance inst = openInstance(path);
    if (*password) authenticatePassword(inst.get(), password);
    for (int i = 0; i < getPageCount(inst.get()); ++i) {
        fz_page* page = getPage(inst.get(), i);
        fz_stext_page* text = getStextPage(inst.get(), page);
        char* copy = getStringByStextPageRect(inst.get(), text, fz_infinite_rect);
        texts.emplace_back(copy ? copy : "");
        std::free(copy);
        releaseStextPage(inst.get(), text);
        releasePage(inst.get(), page);
    }
    return texts;
}

// Page i, counted from 1, holds the line "page i". The tests look for that line as a substring, so
// counts should stay below 10: "page 1" would also be found on page 10.
PdfBuilder numberedPages(int count) {
    PdfBuilder pdf;
    for (int i = 1; i <= count; ++i) pdf.page(612, 792).textLine(72, 700, 24, "page " + std::to_string(i));
    return pdf;
}

// Rows of three bytes a pixel, without padding between them. A failed render leaves the vector
// empty and both sizes 0, and at() must not be read then.
struct Rendered {
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    // Takes fractions of the width and height, from 0 up to but not including 1, so one check fits
    // a picture of any size. On a 612 x 792 page, at(0.05, 0.05) is column 30 of row 39, which
    // starts at byte (39 * 612 + 30) * 3 = 71694. A fraction of 1.0 would point past the row or
    // the buffer.
    const unsigned char* at(double fx, double fy) const {
        return pixels.data() + (static_cast<int>(fy * height) * width + static_cast<int>(fx * width)) * 3;
    }
};

Rendered render(MuPdfInst* inst, int pageNumber) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, components = 0;
    // EXPECT and not ASSERT, since an ASSERT can only return from a void function. A failure is
    // recorded and the null check below then hands back an empty picture.
    EXPECT_EQ(getPagePixmap(inst, pageNumber, &pixels, &width, &height, &components, 1.0f), 0);
    Rendered out;
    if (!pixels) return out;
    // The copy takes as many components as the engine reports, while at() steps three bytes a
    // pixel, so the pixmap has to be plain RGB for the positions to be right.
    out.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * components);
    out.width = width, out.height = height;
    freePagePixmap(pixels);
    return out;
}

// Each channel may be off by up to 39, which leaves room for blending and scaling at the edges of
// a stamp: 216, 0, 0 still counts as red, and 215, 0, 0 does not.
bool near(const unsigned char* pixel, int red, int green, int blue) {
    return std::abs(pixel[0] - red) < 40 && std::abs(pixel[1] - green) < 40 && std::abs(pixel[2] - blue) < 40;
}
bool isRed(const unsigned char* pixel) { return near(pixel, 255, 0, 0); }
bool isGreen(const unsigned char* pixel) { return near(pixel, 0, 255, 0); }

// The pictures `mutool extract` finds in the PDF at path, each read back as RGB rows; written to
// and read from folder.
std::vector<Rendered> extractedPictures(const std::string& path, const std::filesystem::path& folder) {
    std::vector<Rendered> pictures;
    std::filesystem::create_directories(folder);
    // mutool writes its files to the current directory, hence the cd. Because of it path must be
    // absolute, and as both paths stand in single quotes, neither may contain one.
    const std::string command = "cd '" + folder.string() + "' && mutool extract -r -a '" + path + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    // The iterator gives files in no particular order, so the result says nothing about which page
    // a picture came from; callers tell them apart by size. Any .png already in the folder would
    // be counted too, so it should be a fresh one.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        fz_image* image = fz_new_image_from_file(ctx, entry.path().c_str());
        // With no part, matrix or size asked for, this decodes the whole picture at its own
        // resolution, which keeps width and height comparable with the stored picture.
        fz_pixmap* pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        // RGB (-r), with the mask as a fourth component (-a) and premultiplied, so clear pixels
        // read black. The masks come out as pictures of their own as well, grey throughout, and
        // are left out.
        Rendered picture;
        picture.width = pixmap->w, picture.height = pixmap->h;
        bool grey = true;
        for (int y = 0; y < pixmap->h; ++y)
            for (int x = 0; x < pixmap->w; ++x) {
                // Rows are found through stride, which may be larger than w * n. A fourth
                // component is stepped over by n but not copied.
                const unsigned char* pixel = pixmap->samples + y * pixmap->stride + x * pixmap->n;
                // Pixmaps with one or two components have a single grey value, which is repeated
                // three times so that at() works on them as well.
                const int n = pixmap->n >= 3 ? 3 : 1;
                for (int i = 0; i < 3; ++i) picture.pixels.push_back(pixel[n == 3 ? i : 0]);
                // One pixel with unequal channels is enough to keep the picture. A stamp has its
                // coloured corner and stays, while a picture that is grey, black or white
                // throughout is dropped.
                grey = grey && (n == 1 || (pixel[0] == pixel[1] && pixel[1] == pixel[2]));
            }
        if (!grey) pictures.push_back(std::move(picture));
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_image(ctx, image);
    }
    fz_drop_context(ctx);
    return pictures;
}

class EditingTest : public ThreePageTest {
protected:
    std::string file(const char* name) { return folder_.file(name); }
};

TEST_F(EditingTest, StampsShowTheMarkerUprightOnTurnedAndPlainPages) {
    const std::string source = file("turned.pdf"), marker = file("marker.png"), saved = file("stamped.pdf");
    // The rotation belongs to the second page, so page 0 is plain and page 1 is shown a quarter
    // turn clockwise.
    PdfBuilder().page(612, 792).page(612, 792).rotate("90").write(source);
    writeMarkerPicture(marker, kMarkerRed, MarkerCorner::TopLeft);
    Instance inst = openInstance(source);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        // addBitmap reports success as 1 and failure as 0, the reverse of save, mergPdf and
        // pdfCloneWithPages, which return 0 when they succeed.
        ASSERT_EQ(addBitmap(inst.get(), marker.c_str(), page, 0, 0), 1);
        const Rendered shown = render(inst.get(), page);
        EXPECT_TRUE(isRed(shown.at(0.05, 0.05))) << "the marker's corner is the page's top left";
        // The other spots must not be red: a stamp that was turned, mirrored or filled with the
        // colour would show it at one of them or miss the top left.
        EXPECT_FALSE(isRed(shown.at(0.5, 0.5)));
        EXPECT_FALSE(isRed(shown.at(0.95, 0.95)));
        EXPECT_FALSE(isRed(shown.at(0.95, 0.05)));
    }
    ASSERT_EQ(save(inst.get(), saved.c_str()), 0);
    passesQpdf(saved);

    // The stored pictures: the plain page's as drawn (51 x 66, marker top left); the turned
    // page's a quarter turn against its /Rotate 90 (66 x 51, marker bottom left), which the
    // page's own turn brings back upright.
    if (std::system("command -v mutool >/dev/null 2>&1") != 0) GTEST_SKIP() << "mutool is not installed";
    // The checks of the rendered pages and of the saved file have already run by now, so a machine
    // without mutool skips just the look at the stored pictures.
    const std::vector<Rendered> pictures = extractedPictures(saved, folder_.path() / "extracted");
    ASSERT_EQ(pictures.size(), 2u);
    // Two pictures of the same orientation would also satisfy the size check above, so both kinds
    // are counted and each has to occur once.
    int plain = 0, turned = 0;
    for (const Rendered& picture : pictures) {
        if (picture.width == kMarkerWidth && picture.height == kMarkerHeight) {
            ++plain;
            EXPECT_TRUE(isRed(picture.at(0.05, 0.05)));
            EXPECT_FALSE(isRed(picture.at(0.05, 0.95)));
            EXPECT_FALSE(isRed(picture.at(0.95, 0.05)));
        } else if (picture.width == kMarkerHeight && picture.height == kMarkerWidth) {
            ++turned;
            // Bottom left of a 66 x 51 picture: column 3, row 48. Turning it clockwise by 90
            // degrees, as the page does, carries that corner to the top left.
            EXPECT_TRUE(isRed(picture.at(0.05, 0.95)));
            EXPECT_FALSE(isRed(picture.at(0.05, 0.05)));
            EXPECT_FALSE(isRed(picture.at(0.95, 0.95)));
        } else {
            ADD_FAILURE() << "a picture of " << picture.width << " x " << picture.height;
        }
    }
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(turned, 1);
}

TEST_F(EditingTest, ASecondStampDrawsOverTheFirst) {
    // The markers sit in opposite corners, so neither hides the other and both can be looked for
    // after the second stamp.
    const std::string red = file("red.png"), green = file("green.png");
    writeMarkerPicture(red, kMarkerRed, MarkerCorner::TopLeft);
    writeMarkerPicture(green, kMarkerGreen, MarkerCorner::BottomRight);
    Instance inst = openInstance(path_);
    ASSERT_EQ(addBitmap(inst.get(), red.c_str(), 0, 0, 0), 1);
    ASSERT_EQ(addBitmap(inst.get(), green.c_str(), 0, 0, 0), 1);
    fz_page* page = getPage(inst.get(), 0);
    int annotations = 0;
    // The annotations belong to the loaded page, so they are counted before it is released. The
    // page is loaded after both stamps and must have a single annotation: the second call adds to
    // the existing stamp and does not create another.
    for (pdf_annot* a = pdfFirstAnnot(inst.get(), fromFZPage(inst.get(), page)); a; a = pdfNextAnnot(inst.get(), a))
        ++annotations;
    releasePage(inst.get(), page);
    EXPECT_EQ(annotations, 1);
    const Rendered shown = render(inst.get(), 0);
    // Red surviving shows that the second picture did not replace the first. White in the middle
    // shows that neither picture covers the page with an opaque background.
    EXPECT_TRUE(isRed(shown.at(0.05, 0.05)));
    EXPECT_TRUE(isGreen(shown.at(0.95, 0.95)));
    EXPECT_TRUE(near(shown.at(0.5, 0.5), 255, 255, 255));
}

// The rectangle of the page's stamp, read through the engine.
fz_rect stampRect(MuPdfInst* inst, int pageNumber) {
    // Looks at the first annotation of the page and copies its rectangle before the release, as
    // the annotation goes with the page. Without an annotation the result is fz_empty_rect, so two
    // missing stamps would compare equal; the colour checks in the test below catch that case.
    fz_page* page = getPage(inst, pageNumber);
    pdf_annot* stamp = pdfFirstAnnot(inst, fromFZPage(inst, page));
    const fz_rect rect = stamp ? pdf_annot_rect(inst->context, stamp) : fz_empty_rect;
    releasePage(inst, page);
    return rect;
}

// A second picture of another shape than the page's: the stamp keeps covering what it covered
// (MuPDF fits the rectangle to the picture) and shows the second picture over the first.
TEST_F(EditingTest, ASecondStampKeepsItsRectangleWhateverThePicturesShape) {
    const std::string source = file("turned.pdf");
    PdfBuilder().page(612, 792).page(612, 792).rotate("90").write(source);
    // A wide, a tall and a moderately wide picture, none of them in the page's proportions. The
    // instance is opened anew from the unsaved source for each size, so every round starts without
    // a stamp.
    for (const auto& [width, height] : {std::pair{40, 20}, std::pair{300, 400}, std::pair{400, 300}}) {
        const std::string red = file("red.png"), green = file("green.png");
        writeMarkerPicture(red, kMarkerRed, MarkerCorner::TopLeft, width, height);
        writeMarkerPicture(green, kMarkerGreen, MarkerCorner::BottomRight, width, height);
        Instance inst = openInstance(source);
        for (int page : {0, 1}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << " on page " << page);
            ASSERT_EQ(addBitmap(inst.get(), red.c_str(), page, 0, 0), 1);
            const fz_rect first = stampRect(inst.get(), page);
            ASSERT_EQ(addBitmap(inst.get(), green.c_str(), page, 0, 0), 1);
            const fz_rect second = stampRect(inst.get(), page);
            EXPECT_FLOAT_EQ(second.x0, first.x0);
            EXPECT_FLOAT_EQ(second.y0, first.y0);
            EXPECT_FLOAT_EQ(second.x1, first.x1);
            EXPECT_FLOAT_EQ(second.y1, first.y1);
            const Rendered shown = render(inst.get(), page);
            // Closer to the edges than in the other tests. On the plain page, a rectangle fitted
            // to the 40 x 20 picture at full width would be 306 points high out of 792 and could
            // not reach both the 0.01 and the 0.99 spot.
            EXPECT_TRUE(isRed(shown.at(0.01, 0.01)));
            EXPECT_TRUE(isGreen(shown.at(0.99, 0.99)));
            EXPECT_TRUE(near(shown.at(0.5, 0.5), 255, 255, 255));
        }
    }
}

TEST_F(EditingTest, RepairWidensOnlyThePagesOwnBoxesAndAMissingPictureChangesNothing) {
    const std::string marker = file("marker.png"), saved = file("repaired.pdf");
    writeMarkerPicture(marker, kMarkerRed, MarkerCorner::TopLeft);
    Instance inst = openInstance(path_);
    // The failing call uses the same offsets as the good one below, so if the boxes were widened
    // before the picture was loaded, the width would read 632 here and not 612.
    std::string errors = stderrOf([&] { EXPECT_EQ(addBitmap(inst.get(), file("absent.png").c_str(), 0, 10, 20), 0); });
    EXPECT_THAT(errors, HasSubstr("error: "));
    ASSERT_NE(inst->context, nullptr) << "the document stays open";
    float width = 0, height = 0;
    getOriginalWH(inst.get(), &width, &height, 0);
    EXPECT_FLOAT_EQ(width, 612) << "boxes unchanged after a missing picture";
    ASSERT_EQ(addBitmap(inst.get(), marker.c_str(), 0, 10, 20), 1);
    ASSERT_EQ(save(inst.get(), saved.c_str()), 0);

    // The saved file is read with MuPDF directly, so the numbers come from the page's dictionary
    // and not from the engine's own view of its boxes.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    pdf_document* doc = pdf_open_document(ctx, saved.c_str());
    pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, 0);
    // pdf_dict_get looks in this dictionary alone, without inheritance from the page tree, and
    // returns a borrowed reference that must not be dropped.
    pdf_obj* media = pdf_dict_get(ctx, pageObj, PDF_NAME(MediaBox));
    // The offsets 10 and 20 widen the 612 x 792 box on both sides: 0 - 10, 0 - 20, 612 + 10 and
    // 792 + 20.
    const float expected[4] = {-10, -20, 622, 812};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(pdf_array_get_real(ctx, media, i), expected[i]);
    EXPECT_EQ(pdf_dict_get(ctx, pageObj, PDF_NAME(ArtBox)), nullptr);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    passesQpdf(saved);
}

TEST_F(EditingTest, MergesAppendsAndDeletesPages) {
    const std::string merged = file("merged.pdf");
    Instance inst(newMuPdfInst());
    ASSERT_EQ(newDocument(inst.get()), 0);
    EXPECT_EQ(mergPdf(inst.get(), path_.c_str()), 0);
    EXPECT_EQ(getPageCount(inst.get()), 3);
    // The last argument is the zero-based page to start from: 1 skips the first of three pages and
    // appends two, which makes 3 + 2 = 5.
    EXPECT_EQ(mergPdf2(inst.get(), path_.c_str(), 1), 0);
    EXPECT_EQ(getPageCount(inst.get()), 5);
    // The failed merge must leave the document as it was; the count of 4 after one deletion from 5
    // pages confirms it.
    const std::string errors = stderrOf([&] { EXPECT_EQ(mergPdf(inst.get(), file("absent.pdf").c_str()), 1); });
    EXPECT_THAT(errors, HasSubstr("mergPdf cannot register document handlers: "));
    deletePage(inst.get(), 0, 1);
    EXPECT_EQ(getPageCount(inst.get()), 4);
    ASSERT_EQ(save(inst.get(), merged.c_str()), 0);
    passesQpdf(merged);
    EXPECT_EQ(pageTexts(merged).size(), 4u);
}

// The page tree's /Count claims more pages than the tree holds: a merge appends the pages it
// holds, without looking for the others (a claim of 2147483647 once meant as many failed looks).
TEST_F(EditingTest, AMergeAppendsThePagesTheTreeHoldsWhateverItsCountClaims) {
    for (const char* claim : {"5", "1000000", "2147483647"}) {
        SCOPED_TRACE(claim);
        const std::string overcounted = file("overcounted.pdf"), merged = file("merged.pdf");
        std::string bytes = numberedPages(3).bytes();
        const auto count = bytes.find("/Count 3");
        ASSERT_NE(count, std::string::npos);
        // A claim of 5 keeps the file's length, while the longer ones push the bytes behind it 6
        // or 9 places on, so file offsets recorded for later objects no longer match. The merge
        // has to cope with that as well as with the count.
        bytes.replace(count, 8, std::string("/Count ") + claim);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the merge opens it.
        std::ofstream(overcounted, std::ios::binary) << bytes;
        Instance inst(newMuPdfInst());
        ASSERT_EQ(newDocument(inst.get()), 0);
        const std::string errors = stderrOf([&] {
            EXPECT_EQ(mergPdf(inst.get(), overcounted.c_str()), 0);
            EXPECT_EQ(mergPdf2(inst.get(), overcounted.c_str(), 2), 0);
        });
        EXPECT_THAT(errors, Not(HasSubstr("mergPdf cannot")));
        ASSERT_EQ(save(inst.get(), merged.c_str()), 0);
        passesQpdf(merged);
        const std::vector<std::string> texts = pageTexts(merged);
        ASSERT_EQ(texts.size(), 4u);
        // The first merge gives pages 1 to 3 and the second, starting at index 2, gives page 3
        // again.
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_THAT(texts[i], HasSubstr("page " + std::to_string(i < 3 ? i + 1 : 3)));
    }
}

TEST_F(EditingTest, ClonesTheListedPagesInOrderAndNeverTouchesTheSource) {
    const std::string source = file("numbered.pdf"), encrypted = file("locked.pdf"), ownerOnly = file("owner.pdf");
    numberedPages(3).write(source);
    iw::test::writeEncryptedPdf(source, encrypted, "secret");
    iw::test::writeEncryptedPdf(source, ownerOnly, "");
    // Page numbers in the list count from 1. Empty entries are skipped, a number ends at its first
    // other character and repeats are kept, but an entry without a number or one outside 1 to 3
    // refuses the whole list, even when other entries are good.
    const struct {
        const char* src;
        const char* pages;
        const char* password;
        std::vector<std::string> expected;  // empty: refused, no file
        const char* line;
    } cases[] = {
        {source.c_str(), "3,1", "", {"page 3", "page 1"}, nullptr},
        {source.c_str(), "1,,2", "", {"page 1", "page 2"}, nullptr},
        {source.c_str(), "2a", "", {"page 2"}, nullptr},
        {source.c_str(), "1,1", "", {"page 1", "page 1"}, nullptr},
        {source.c_str(), "1,x,2", "", {}, nullptr},
        {source.c_str(), "0,1", "", {}, nullptr},
        {source.c_str(), "0", "", {}, nullptr},
        {source.c_str(), "-1", "", {}, nullptr},
        {source.c_str(), "4", "", {}, nullptr},
        {source.c_str(), "99", "", {}, nullptr},
        {source.c_str(), "1,99", "", {}, nullptr},
        {source.c_str(), "", "", {}, nullptr},
        {source.c_str(), nullptr, "", {}, nullptr},
        {encrypted.c_str(), "1", "wrong", {}, "pdfCloneWithPages failed: invalid pdf password"},
        {encrypted.c_str(), "2", "secret", {"page 2"}, nullptr},
        {ownerOnly.c_str(), "1", "", {"page 1"}, nullptr},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pages " << (c.pages ? c.pages : "(null)") << " from " << c.src);
        // A new target for each row, so a file left by an earlier row can't pass for this one's
        // result or spoil the check that nothing was written.
        const std::string target = folder_.file("clone" + std::to_string(row++) + ".pdf");
        const std::string before = bytesOf(c.src);
        int result = -1;
        const std::string errors = stderrOf([&] { result = pdfCloneWithPages(target.c_str(), c.src, c.pages, c.password); });
        EXPECT_EQ(bytesOf(c.src), before);
        // The password must not show up in the messages. Every string contains the empty one, so a
        // row without a password searches for a placeholder instead; otherwise this check would
        // fail each time.
        EXPECT_THAT(errors, Not(HasSubstr(c.password && *c.password ? c.password : "(no password)")));
        if (c.line) {
            EXPECT_THAT(errors, HasSubstr(c.line));
        }
        EXPECT_FALSE(std::filesystem::exists(target + ".update"));
        if (c.expected.empty()) {
            EXPECT_EQ(result, 1);
            EXPECT_FALSE(std::filesystem::exists(target));
            continue;
        }
        ASSERT_EQ(result, 0) << errors;
        // An encrypted source gives a decrypted copy.
        EXPECT_EQ(needsPassword(openInstance(target).get()), 0);
        const std::vector<std::string> texts = pageTexts(target);
        ASSERT_EQ(texts.size(), c.expected.size());
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_THAT(texts[i], HasSubstr(c.expected[i]));
        passesQpdf(target);
    }
    const std::string before = bytesOf(source);
    // Refused before anything is written: the bytes are compared afterwards, since a copy onto the
    // source would lose its other pages.
    EXPECT_EQ(pdfCloneWithPages(source.c_str(), source.c_str(), "1", ""), 1) << "the source as its own destination";
    EXPECT_EQ(bytesOf(source), before);
}

TEST_F(EditingTest, SavesOverItsOwnFileAndLeavesTheTargetWholeOnFailure) {
    Instance inst = openInstance(path_);
    const std::string missing = file("absent/out.pdf");
    const std::string quiet = stderrOf([&] { EXPECT_EQ(save(inst.get(), missing.c_str()), 1); });
    EXPECT_THAT(quiet, Not(HasSubstr("error")));

    fz_quad quad = fz_make_quad(72, 80, 180, 80, 72, 95, 180, 95);
    // An edit that exists in memory alone. It gives the later save something to write, and finding
    // it after reopening proves that the save carried it.
    setHighlightOrUnderline(inst.get(), 0, "kept", &quad, 1, 0, 1);
    const std::string before = bytesOf(path_);
    // Returning false makes the save give up just before the new file takes the target's name. The
    // target must then still have its old bytes, and the .update file beside it must be gone.
    setBeforeRenameHook([](const char*) { return false; });
    EXPECT_EQ(save(inst.get(), path_.c_str()), 1);
    // The hook is not tied to an instance, so it has to be cleared, or the save that should
    // succeed below would fail too.
    setBeforeRenameHook(nullptr);
    EXPECT_EQ(bytesOf(path_), before);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".update"));

    ASSERT_EQ(save(inst.get(), path_.c_str()), 0);
    // The path now leads to a new file, yet the open instance must still be able to draw its pages
    // from what it opened.
    for (int page = 0; page < 3; ++page) EXPECT_GT(render(inst.get(), page).width, 0) << "still reads its old file";
    // The instance is closed first, so the checks that follow depend on the file on disk and not
    // on anything still held in memory.
    inst.reset();
    passesQpdf(path_);
    Instance reloaded = openInstance(path_);
    CHighlightInfos infos = testAnnot(reloaded.get());
    EXPECT_EQ(infos.length, 1);
    freeHighlightInfos(infos);
    for (int page = 0; page < 3; ++page) EXPECT_GT(render(reloaded.get(), page).width, 0);
}

TEST_F(EditingTest, EditingExportsOnAnEmptyInstanceFail) {
    // An instance without newDocument or an opened file has no document. The calls must report
    // that through their own failure values, 1 for save and mergPdf but 0 for addBitmap.
    Instance inst(newMuPdfInst());
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(save(inst.get(), path_.c_str()), 1); }), HasSubstr("save: no open document"));
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(addBitmap(inst.get(), "x.png", 0, 0, 0), 0); }),
                HasSubstr("addBitmap: no open document"));
    EXPECT_EQ(mergPdf(inst.get(), path_.c_str()), 1);
}

}  // namespace
}  // namespace pdf_engine::test
