#pragma once
// Shared pieces of the engine's in-process tests: the three-page fixture, an instance that is
// freed with the test, standard error captured around a call.

#include "note_fixture/temp_folder.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_fixture/pdf_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pdf_engine::test {

// The three text lines of page 1: (x, baseline, size, text).
struct FixtureLine {
    double x, baseline, size;
    const char* text;
};
inline constexpr FixtureLine kPage1Lines[] = {
    {72, 700, 12, "The quick brown fox"},
    {72, 660, 18, "jumps over the lazy dog"},
    {100, 600, 10, "Pack my box with five dozen liquor jugs"},
};
inline constexpr iw::test::PdfRect kGoToRect{72, 500, 272, 540};
inline constexpr iw::test::PdfRect kUriRect{300, 500, 500, 540};
inline constexpr const char* kUri = "https://example.com/inkwarden";
inline constexpr const char* kTitle = "Fixture of three pages";

// Page 1: US letter, the three lines, a GoTo link to page 3 and a URI link. Page 2: its own
// /Rotate -90. Page 3: no /Rotate of its own under a /Pages node with /Rotate 90. One outline
// entry to page 3; the title in the information dictionary.
iw::test::PdfBuilder threePageFixture();

struct InstanceDeleter {
    void operator()(MuPdfInst* inst) const { freeMuPdfInst(inst); }
};
using Instance = std::unique_ptr<MuPdfInst, InstanceDeleter>;

// A new instance with the document at path loaded (the test fails when it does not load).
Instance openInstance(const std::string& path);

// Standard error of a call.
template <typename Call>
std::string stderrOf(Call&& call) {
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

// The bytes of the file at path (empty when there is none).
std::string bytesOf(const std::string& path);

// qpdf --check of the file at path passes (the test is skipped without qpdf).
void passesQpdf(const std::string& path, const std::string& password = "");

// A folder with the three-page fixture in "three.pdf".
class ThreePageTest : public testing::Test {
protected:
    void SetUp() override { threePageFixture().write(path_); }
    iw::test::TempFolder folder_;
    std::string path_ = folder_.file("three.pdf");
};

}  // namespace pdf_engine::test
