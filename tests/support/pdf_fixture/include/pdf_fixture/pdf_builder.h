#pragma once
// PDF files for tests, written from the file format with verbs:
//
//     PdfBuilder pdf;
//     pdf.page(612, 792).textLine(72, 700, 12, "First line").goToLink({72, 690, 200, 712}, 2);
//     pdf.page(612, 792).rotate("-90");
//     pdf.page(612, 792).inheritedRotate("90");     // under a /Pages node with /Rotate 90
//     pdf.outlineEntry("Chapter", 2);
//     pdf.write(path);
//
// Pages count from 0. Coordinates are PDF user space (origin at the lower left). Text is
// Helvetica; rtlTextLine writes Helvetica whose ToUnicode map reads 'A', 'B', 'C' as the Hebrew
// letters alef, bet, gimel and 'D' as the Arabic letter alef. Each verb acts on the last page.

#include <string>
#include <vector>

namespace iw::test {

struct PdfRect {
    double x0, y0, x1, y1;
};

class PdfBuilder {
public:
    PdfBuilder& page(double width, double height);
    // The page's own /Rotate, written as given: "-90", "90.0", "/Quarter".
    PdfBuilder& rotate(std::string value);
    // Puts the page under a page-tree node of its own that carries /Rotate value.
    PdfBuilder& inheritedRotate(std::string value);
    PdfBuilder& textLine(double x, double baseline, double size, std::string text);
    PdfBuilder& rtlTextLine(double x, double baseline, double size, std::string letters);
    PdfBuilder& filledRect(PdfRect rect, double red, double green, double blue);
    // An RGB image of pixelsWide x pixelsHigh pixels (a colour ramp) drawn into the rectangle.
    PdfBuilder& image(PdfRect rect, int pixelsWide, int pixelsHigh);
    PdfBuilder& goToLink(PdfRect rect, int toPage);
    PdfBuilder& uriLink(PdfRect rect, std::string uri);
    // A Highlight annotation over the rectangle (one quad), drawn by its own yellow appearance.
    PdfBuilder& highlight(PdfRect rect);
    // An outline entry at depth 0 (top level) or one below the entry before it.
    PdfBuilder& outlineEntry(std::string title, int toPage, int depth = 0);
    // An entry of the document information dictionary ("Title", "Author", ...).
    PdfBuilder& info(std::string key, std::string value);

    std::string bytes() const;
    void write(const std::string& path) const;

private:
    struct Link {
        PdfRect rect;
        int toPage;
        std::string uri;
    };
    struct Page {
        double width, height;
        std::string rotate;
        std::string inheritedRotate;
        std::string content;
        std::vector<Link> links;
        std::vector<PdfRect> highlights;
        bool hasImage = false;
        int imageWide = 0, imageHigh = 0;
    };
    struct OutlineItem {
        std::string title;
        int toPage;
        int depth;
    };

    Page& last();

    std::vector<Page> pages_;
    std::vector<OutlineItem> outline_;
    std::vector<std::pair<std::string, std::string>> info_;
};

// Saves a copy of the PDF at source through MuPDF's writer, AES-encrypted with the user
// password (owner password "owner-" + it). Throws std::runtime_error on failure.
void writeEncryptedPdf(const std::string& source, const std::string& target, const std::string& userPassword);

}  // namespace iw::test
