/*
 * Builds a small XPS document in memory from pages of filled rectangles. Pages collect path markup
 * as text, and nothing is packed until the bytes are asked for, so calls may be chained and the
 * result taken more than once. A rectangle goes to the page added last. The package is a chain a
 * reader follows: relationships, sequence, document, pages.
 */
#include "epub_fixture/xps_builder.h"

#include "zip_bytes.h"

#include <cstdio>
#include <stdexcept>

namespace iw::test {
namespace {

// Parts get their media type by extension here, so a part with a new extension needs its own
// Default line.
const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    "  <Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    "  <Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>\n"
    "  <Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>\n"
    "  <Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>\n"
    "</Types>\n";

const char* kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "  <Relationship Id=\"R0\" Target=\"/FixedDocSeq.fdseq\""
    " Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\"/>\n"
    "</Relationships>\n";

const char* kSequence =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\">\n"
    "  <DocumentReference Source=\"/Documents/1/FixedDoc.fdoc\"/>\n"
    "</FixedDocumentSequence>\n";

// Keeps six significant digits and drops trailing zeros: 40.0 gives "40", 12.50 gives "12.5".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The mask drops the top byte and the alpha is fixed at FF: 0x12345678 gives "#FF345678".
std::string colour(std::uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#FF%06X", rgb & 0xFFFFFF);
    return text;
}

std::string pageName(size_t index) { return "/Documents/1/Pages/" + std::to_string(index + 1) + ".fpage"; }

}  // namespace

XpsBuilder& XpsBuilder::page(int width, int height) {
    pages_.push_back({width, height, {}});
    return *this;
}

XpsBuilder& XpsBuilder::rectangle(double x, double y, double width, double height, std::uint32_t rgb) {
    if (pages_.empty()) throw std::logic_error("xps: a rectangle needs a page");
    const std::string right = number(x + width);
    const std::string bottom = number(y + height);
    // The corners run from top left to the right, down and back: 10, 20, 30, 40 gives "M 10,20 L
    // 40,20 L 40,60 L 10,60 Z".
    pages_.back().paths += "  <Path Fill=\"" + colour(rgb) + "\" Data=\"M " + number(x) + "," + number(y) + " L " + right +
                           "," + number(y) + " L " + right + "," + bottom + " L " + number(x) + "," + bottom + " Z\"/>\n";
    return *this;
}

std::string XpsBuilder::bytes() const {
    std::string references;
    for (size_t i = 0; i < pages_.size(); ++i) references += "  <PageContent Source=\"" + pageName(i) + "\"/>\n";
    std::vector<std::pair<std::string, std::string>> entries{
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kRelationships},
        {"FixedDocSeq.fdseq", kSequence},
        {"Documents/1/FixedDoc.fdoc", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">\n" +
                                          references + "</FixedDocument>\n"},
    };
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page& page = pages_[i];
        // References inside the package start with "/", zip entry names do not, so the first
        // character goes: "Documents/1/Pages/1.fpage".
        entries.emplace_back(pageName(i).substr(1), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"" +
                                                        std::to_string(page.width) + "\" Height=\"" +
                                                        std::to_string(page.height) + "\" xml:lang=\"en-US\">\n" +
                                                        page.paths + "</FixedPage>\n");
    }
    return zipBytes(entries, false);
}

// The package is complete before the file is opened, so a failure to build it leaves an existing
// file as it was.
void XpsBuilder::write(const std::string& path) const { writeFileBytes(path, bytes()); }

}  // namespace iw::test
