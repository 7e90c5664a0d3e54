// Copies and merges of plain and encrypted sources, judged by tools of their own: every file
// written passes `qpdf --check`, needs no password, and each page draws under `mutool draw` as
// its source page does and holds its text.

#include "engine_fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pdf_engine::test {
namespace {

using iw::test::PdfBuilder;
using testing::HasSubstr;

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The sources: a plain file and qpdf's encryptions of it.
struct Variant {
    const char* name;
    const char* encryption;  // qpdf's arguments; null: the plain file
    const char* password;    // the password that opens it ("" for none)
};
constexpr Variant kVariants[] = {
    {"plain", nullptr, ""},
    {"owner password only, AES-256 (R6)", "--encrypt '' owner 256 --", ""},
    {"user and owner passwords, AES-256 (R6)", "--encrypt user owner 256 --", "user"},
    {"AES-128 (R4)", "--encrypt user owner 128 --use-aes=y --", "user"},
    {"RC4-128 (R3)", "--allow-weak-crypto --encrypt user owner 128 --use-aes=n --", "user"},
};

// Three pages, each with its text and a picture, so streams of both kinds are encrypted.
PdfBuilder threeDrawnPages() {
    PdfBuilder pdf;
    for (int i = 1; i <= 3; ++i)
        pdf.page(612, 792)
            .textLine(72, 700, 24, "page " + std::to_string(i))
            .image({72, 300 + 40.0 * i, 272, 500}, 16 * i, 8)
            .filledRect({400, 100, 500, 100 + 50.0 * i}, 0.2 * i, 0.5, 0.8);
    return pdf;
}

class EncryptedSources : public testing::Test {
protected:
    void SetUp() override {
        if (!run("command -v qpdf") || !run("command -v mutool")) GTEST_SKIP() << "qpdf and mutool are needed";
        threeDrawnPages().write(plain_);
    }

    std::string file(const std::string& name) const { return folder_.file(name); }

    std::string sourceFor(const Variant& variant, int row) {
        if (!variant.encryption) return plain_;
        const std::string path = file("source" + std::to_string(row) + ".pdf");
        EXPECT_TRUE(run(std::string("qpdf ") + variant.encryption + " '" + plain_ + "' '" + path + "'")) << variant.name;
        return path;
    }

    // Page (1-based) of the PDF drawn by mutool at 72 dpi, as the bytes of a PNM image.
    std::string drawn(const std::string& path, int page, const std::string& password = "") {
        const std::string image = file("drawn.pnm");
        std::filesystem::remove(image);
        EXPECT_TRUE(run("mutool draw -q -p '" + password + "' -r 72 -F pnm -o '" + image + "' '" + path + "' " +
                        std::to_string(page)))
            << path;
        return bytesOf(image);
    }

    std::string drawnText(const std::string& path, int page) {
        const std::string text = file("drawn.txt");
        EXPECT_TRUE(run("mutool draw -q -F txt -o '" + text + "' '" + path + "' " + std::to_string(page))) << path;
        return bytesOf(text);
    }

    // The written file is sound and its pages are the source's listed pages.
    void showsPages(const std::string& written, const std::string& source, const std::string& password,
                    const std::vector<int>& pages) {
        SCOPED_TRACE(written);
        passesQpdf(written);
        Instance inst = openInstance(written);
        EXPECT_EQ(needsPassword(inst.get()), 0) << "written decrypted";
        ASSERT_EQ(getPageCount(inst.get()), static_cast<int>(pages.size()));
        for (size_t i = 0; i < pages.size(); ++i) {
            const int page = static_cast<int>(i) + 1;
            const std::string shown = drawn(written, page);
            EXPECT_FALSE(shown.empty());
            EXPECT_TRUE(shown == drawn(source, pages[i], password)) << "page " << page << " draws as source page " << pages[i];
            EXPECT_THAT(drawnText(written, page), HasSubstr("page " + std::to_string(pages[i])));
        }
    }

    iw::test::TempFolder folder_;
    std::string plain_ = folder_.file("plain.pdf");
};

TEST_F(EncryptedSources, CopiesOfChosenPagesAreWrittenDecryptedAndSound) {
    // "1-2" is page 1: a number ends at its first non-digit.
    const struct {
        const char* list;
        std::vector<int> pages;
    } lists[] = {{"3", {3}}, {"3,1", {3, 1}}, {"1-2", {1}}};
    int row = 0;
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string source = sourceFor(variant, row);
        for (const auto& list : lists) {
            SCOPED_TRACE(list.list);
            const std::string copy = file("copy" + std::to_string(row++) + ".pdf");
            ASSERT_EQ(pdfCloneWithPages(copy.c_str(), source.c_str(), list.list, variant.password), 0);
            showsPages(copy, source, variant.password, list.pages);
        }
        if (*variant.password) {
            const std::string refused = file("refused.pdf");
            const std::string errors =
                stderrOf([&] { EXPECT_EQ(pdfCloneWithPages(refused.c_str(), source.c_str(), "1", "wrong"), 1); });
            EXPECT_THAT(errors, HasSubstr("invalid pdf password"));
            EXPECT_FALSE(std::filesystem::exists(refused));
        }
    }
}

TEST_F(EncryptedSources, MergesAppendReadablePagesAndRefuseALockedSource) {
    int row = 0;
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string source = sourceFor(variant, row), merged = file("merged" + std::to_string(row++) + ".pdf");
        Instance inst(newMuPdfInst());
        ASSERT_EQ(newDocument(inst.get()), 0);
        int result = -1;
        const std::string errors = stderrOf([&] { result = mergPdf(inst.get(), source.c_str()); });
        if (*variant.password) {
            // The merge takes no password: nothing of a file that needs one is appended.
            EXPECT_EQ(result, 1);
            EXPECT_THAT(errors, HasSubstr("needs password"));
            EXPECT_EQ(getPageCount(inst.get()), 0);
            // Its decrypted copy merges.
            const std::string copy = file("unlocked" + std::to_string(row) + ".pdf");
            ASSERT_EQ(pdfCloneWithPages(copy.c_str(), source.c_str(), "3,1", variant.password), 0);
            ASSERT_EQ(mergPdf(inst.get(), copy.c_str()), 0);
            ASSERT_EQ(save(inst.get(), merged.c_str()), 0);
            showsPages(merged, source, variant.password, {3, 1});
            continue;
        }
        ASSERT_EQ(result, 0) << errors;
        ASSERT_EQ(save(inst.get(), merged.c_str()), 0);
        showsPages(merged, source, variant.password, {1, 2, 3});
    }
}

}  // namespace
}  // namespace pdf_engine::test
