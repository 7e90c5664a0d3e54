#include "engine_fixtures.h"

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

}  // namespace pdf_engine::test
