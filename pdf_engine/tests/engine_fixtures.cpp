/*
 * Builds the three-page PDF that the tests share, opens files through the engine and reads or
 * checks files on disk. Page indexes count from zero, so the link and the outline entry given 2
 * lead to the third page.
 */
#include "engine_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pdf_engine::test {

iw::test::PdfBuilder threePageFixture() {
    iw::test::PdfBuilder pdf;
    pdf.page(612, 792);
    for (const FixtureLine& line : kPage1Lines) pdf.textLine(line.x, line.baseline, line.size, line.text);
    pdf.goToLink(kGoToRect, 2).uriLink(kUriRect, kUri);
    pdf.page(612, 792).textLine(72, 700, 12, "Second page").rotate("-90");
    pdf.page(612, 792).textLine(72, 700, 12, "Third page").inheritedRotate("90");
    pdf.outlineEntry("Third", 2).info("Title", kTitle);
    return pdf;
}

Instance openInstance(const std::string& path) {
    Instance inst(newMuPdfInst());
    EXPECT_NE(inst, nullptr);
    if (inst) {
        EXPECT_EQ(loadDocument(inst.get(), path.c_str()), 0) << path;
    }
    return inst;
}

std::string bytesOf(const std::string& path) {
    // A file that cannot be opened leaves the stream failed, which equals the end iterator, so the
    // result is empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void passesQpdf(const std::string& path, const std::string& password) {
    // The skip returns from this helper only; statements after the call still run in the test.
    if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
    const std::string command = "qpdf --password='" + password + "' --check '" + path + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << path;
}

}  // namespace pdf_engine::test
