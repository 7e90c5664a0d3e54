#pragma once
// The document package's test documents: a three-page PDF with a rotated page, links, an
// outline entry and a highlight of its own, written by the PDF fixture; its marks by the note
// fixture. The libraries come from the build's folder.

#include "native_library/thread_library.h"
#include "note_fixture/temp_folder.h"
#include "pdf_fixture/pdf_builder.h"

#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace iw::document::test {

// Page 0 (612 x 792): three text lines at baselines 700, 680 and 660, a GoTo link to page 2,
// a URI link and a highlight of its own over a fourth line; page 1 turned by /Rotate 90;
// page 2 three text lines and one of size 0. Rectangles in PDF user space (y up).
inline constexpr iw::test::PdfRect kOwnHighlight{72, 590, 220, 616};
inline constexpr double kPageHeight = 792;
inline constexpr int kLineBaselines[] = {700, 680, 660};

inline void writeReaderPdf(const std::string& path) {
    iw::test::PdfBuilder pdf;
    pdf.page(612, kPageHeight).textLine(72, 700, 14, "First line").textLine(72, 680, 14, "Second line");
    pdf.textLine(72, 660, 14, "Third line").textLine(72, 600, 14, "Highlighted words");
    pdf.goToLink({72, 500, 272, 540}, 2).uriLink({72, 400, 272, 440}, "https://example.org/a").highlight(kOwnHighlight);
    pdf.page(612, kPageHeight).rotate("90").textLine(72, 700, 14, "Turned page");
    pdf.page(612, kPageHeight).textLine(72, 700, 14, "First line").textLine(72, 680, 14, "Second line");
    pdf.textLine(72, 660, 14, "Third line").textLine(72, 500, 0, "Zero");  // text of size 0: an empty box
    pdf.outlineEntry("Start", 0).write(path);
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR)); }
    void TearDown() override { setNativeLibraryFolder({}); }

    QString file(const std::string& name) const { return QString::fromStdString(folder_.file(name)); }

    iw::test::TempFolder folder_;
};

}  // namespace iw::document::test
