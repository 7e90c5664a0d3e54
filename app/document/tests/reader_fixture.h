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

// The own highlight of page 0, in PDF user space (y up) of its 612 x 792 page.
inline constexpr iw::test::PdfRect kOwnHighlight{72, 690, 300, 716};

inline void writeReaderPdf(const std::string& path) {
    iw::test::PdfBuilder pdf;
    pdf.page(612, 792).textLine(72, 700, 14, "Highlighted words").goToLink({72, 500, 272, 540}, 2);
    pdf.uriLink({72, 400, 272, 440}, "https://example.org/a").highlight(kOwnHighlight);
    pdf.page(612, 792).rotate("90").textLine(72, 700, 14, "Turned page");
    pdf.page(612, 792).textLine(72, 700, 14, "First line").textLine(72, 680, 14, "Second line");
    pdf.textLine(72, 660, 14, "Third line");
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
