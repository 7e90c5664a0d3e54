/*
 * Builds a small PDF file in memory from a chain of calls and returns it as a byte string or
 * writes it to disk. Calls after page() add to the newest page, either as drawing operators in its
 * content text or as records of links, highlights and an image. Nothing is numbered or laid out
 * until bytes() runs. It hands out object numbers first, fills in the bodies as the data becomes
 * known, and lets the object table write the file with its cross-reference offsets.
 */
#include "pdf_fixture/pdf_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace iw::test {
namespace {

// Prints four decimals and then strips what carries no value: 12.5 becomes "12.5000" and then
// "12.5", 100 becomes "100." and then "100". The point is always there, so the loop stops at it
// and cannot eat the zeros of a whole number.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string result = text;
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
    return result;
}

// Corners are written as given, x0 y0 x1 y1, not as a width and height like the operands of re.
std::string rectArray(PdfRect rect) {
    return "[" + number(rect.x0) + " " + number(rect.y0) + " " + number(rect.x1) + " " + number(rect.y1) + "]";
}

// A PDF literal string: backslash, parentheses escaped.
std::string literal(const std::string& text) {
    std::string out = "(";
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        out += c;
    }
    return out + ")";
}

// The generation is 0 for each reference, matching the "0 obj" headers that ObjectTable::file()
// writes.
std::string reference(int object) { return std::to_string(object) + " 0 R"; }

// Length counts the data alone; the newline before endstream is not part of it. An empty
// dictionary text gives a stream with only its length.
std::string stream(const std::string& dictionary, const std::string& data) {
    return "<<" + dictionary + " /Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream";
}

// Gives the codes of the letters A to D the Unicode values 05D0, 05D1, 05D2 and 0627. Text drawn
// with the second font looks like Latin letters but is extracted as right-to-left ones.
constexpr const char* kToUnicode =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Rtl-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
    "4 beginbfchar\n<41> <05D0>\n<42> <05D1>\n<43> <05D2>\n<44> <0627>\nendbfchar\n"
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";

// Objects numbered from 1 in the order they are added, each written once.
class ObjectTable {
public:
    // Hands out a number before the body exists, so that objects can refer to each other in both
    // directions. The size after the push is the number, which makes the first one 1. A reserved
    // object needs a later set(), or it is written with an empty body.
    int reserve() {
        bodies_.emplace_back();
        return static_cast<int>(bodies_.size());
    }
    // The number must come from reserve() or add(); the index is one lower because numbering
    // starts at 1.
    void set(int object, std::string body) { bodies_[object - 1] = std::move(body); }
    int add(std::string body) {
        const int object = reserve();
        set(object, std::move(body));
        return object;
    }

    // Writes the bodies in number order, then the cross-reference table and the trailer. Each
    // offset is taken before its object is appended, so it points at the object's number.
    std::string file(int catalog, int info) const {
        // Bytes above 127 in the second line tell tools that the file is binary.
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
        }
        const size_t xref = out.size();
        // Entry 0 heads the list of free objects, so the table has one entry more than there are
        // bodies: five objects give "0 6".
        out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
        for (const size_t offset : offsets) {
            char line[24];
            // An entry has to be exactly 20 bytes, because readers find it by multiplication: 10
            // digits, a space, 5 digits, a space, n, a space and the newline. The space before the
            // newline is therefore needed.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            out += line;
        }
        out += "trailer\n<</Size " + std::to_string(bodies_.size() + 1) + " /Root " + reference(catalog);
        // Numbering starts at 1, so 0 can stand for no info object.
        if (info) out += " /Info " + reference(info);
        out += ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    std::vector<std::string> bodies_;
};

}  // namespace

PdfBuilder& PdfBuilder::page(double width, double height) {
    pages_.push_back(Page{width, height, {}, {}, {}, {}, {}});
    return *this;
}

// The drawing and annotation calls go through here, so each of them throws std::logic_error before
// the first page(). The reference is good only until the next page() call, which may move the
// pages.
PdfBuilder::Page& PdfBuilder::last() {
    if (pages_.empty()) throw std::logic_error("PdfBuilder: add a page first");
    return pages_.back();
}

// The text goes unquoted into the page dictionary, so it has to be a PDF value; an empty one
// leaves the key out.
PdfBuilder& PdfBuilder::rotate(std::string value) {
    last().rotate = std::move(value);
    return *this;
}

PdfBuilder& PdfBuilder::inheritedRotate(std::string value) {
    last().inheritedRotate = std::move(value);
    return *this;
}

// Each line is a text object of its own, so Td starts from the origin again and x and baseline are
// page coordinates, not steps from the line before.
PdfBuilder& PdfBuilder::textLine(double x, double baseline, double size, std::string text) {
    last().content += "BT /F1 " + number(size) + " Tf " + number(x) + " " + number(baseline) + " Td " + literal(text) +
                      " Tj ET\n";
    return *this;
}

// The letters are the codes of the second font, so A to D are the ones with a right-to-left
// meaning.
PdfBuilder& PdfBuilder::rtlTextLine(double x, double baseline, double size, std::string letters) {
    last().content += "BT /F2 " + number(size) + " Tf " + number(x) + " " + number(baseline) + " Td " +
                      literal(letters) + " Tj ET\n";
    return *this;
}

// The re operator wants a width and height, so corners 10 20 110 70 become "10 20 100 50 re". The
// q and Q pair keeps the colour from reaching text drawn later.
PdfBuilder& PdfBuilder::filledRect(PdfRect rect, double red, double green, double blue) {
    last().content += "q " + number(red) + " " + number(green) + " " + number(blue) + " rg " + number(rect.x0) + " " +
                      number(rect.y0) + " " + number(rect.x1 - rect.x0) + " " + number(rect.y1 - rect.y0) + " re f Q\n";
    return *this;
}

// The cm matrix stretches the unit square, in which PDF draws images, over the rectangle. A page
// has one image object, so a second call replaces the pixel size for both drawings.
PdfBuilder& PdfBuilder::image(PdfRect rect, int pixelsWide, int pixelsHigh) {
    Page& page = last();
    page.hasImage = true;
    page.imageWide = pixelsWide;
    page.imageHigh = pixelsHigh;
    page.content += "q " + number(rect.x1 - rect.x0) + " 0 0 " + number(rect.y1 - rect.y0) + " " + number(rect.x0) +
                    " " + number(rect.y0) + " cm /Im1 Do Q\n";
    return *this;
}

// toPage counts from 0 and is looked up in bytes(), so it may name a page that is added later.
PdfBuilder& PdfBuilder::goToLink(PdfRect rect, int toPage) {
    last().links.push_back(Link{rect, toPage, {}});
    return *this;
}

PdfBuilder& PdfBuilder::uriLink(PdfRect rect, std::string uri) {
    // A page of -1 marks the link as a URI link when bytes() chooses the action.
    last().links.push_back(Link{rect, -1, std::move(uri)});
    return *this;
}

PdfBuilder& PdfBuilder::highlight(PdfRect rect) {
    last().highlights.push_back(rect);
    return *this;
}

// Entries are given in reading order, and the depth alone decides the nesting. The depths 0, 1, 1,
// 0, 1 make the second and third entries children of the first, and the fifth a child of the
// fourth.
PdfBuilder& PdfBuilder::outlineEntry(std::string title, int toPage, int depth) {
    outline_.push_back(OutlineItem{std::move(title), toPage, depth});
    return *this;
}

// The key is written as a PDF name without escaping, while the value is escaped as a literal
// string.
PdfBuilder& PdfBuilder::info(std::string key, std::string value) {
    info_.emplace_back(std::move(key), std::move(value));
    return *this;
}

// Starts a fresh object table at each call and changes nothing in the builder, so it can be called
// again after more content is added.
std::string PdfBuilder::bytes() const {
    ObjectTable objects;
    const int catalog = objects.reserve();
    const int root = objects.reserve();
    const int helvetica = objects.add("<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>");
    const int toUnicode = objects.add(stream("", kToUnicode));
    const int rtlFont = objects.add("<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode " +
                                    reference(toUnicode) + ">>");

    std::vector<int> pageObjects;
    // Page numbers are reserved before any page body is built, because links and outline entries
    // may point at later pages. The objects so far take 1 to 5, so two pages get 6 and 7.
    for (size_t i = 0; i < pages_.size(); ++i) pageObjects.push_back(objects.reserve());

    std::string kids;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page& page = pages_[i];
        int parent = root;
        // The extra node holds this one page. The root lists the node instead of the page, and its
        // count is still the number of pages, since a page tree counts leaves.
        if (!page.inheritedRotate.empty()) {
            parent = objects.add("<</Type /Pages /Parent " + reference(root) + " /Kids [" + reference(pageObjects[i]) +
                                 "] /Count 1 /Rotate " + page.inheritedRotate + ">>");
            kids += reference(parent) + " ";
        } else {
            kids += reference(pageObjects[i]) + " ";
        }
        const int content = objects.add(stream("", page.content));
        // Both fonts are offered on each page, used or not, because the content is not searched
        // for them.
        std::string resources = "<</Font <</F1 " + reference(helvetica) + " /F2 " + reference(rtlFont) + ">>";
        if (page.hasImage) {
            std::string pixels;
            for (int y = 0; y < page.imageHigh; ++y) {
                for (int x = 0; x < page.imageWide; ++x) {
                    // Red grows from left to right and green from the top row down. In an image 3
                    // pixels wide red is 0, 127, 255. The lower bound of 1 avoids a division by
                    // zero for a single column or row.
                    pixels += static_cast<char>(x * 255 / std::max(1, page.imageWide - 1));
                    pixels += static_cast<char>(y * 255 / std::max(1, page.imageHigh - 1));
                    pixels += static_cast<char>(128);
                }
            }
            const int image = objects.add(stream("/Type /XObject /Subtype /Image /Width " + std::to_string(page.imageWide) +
                                                     " /Height " + std::to_string(page.imageHigh) +
                                                     " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                                 pixels));
            resources += " /XObject <</Im1 " + reference(image) + ">>";
        }
        resources += ">>";
        std::string annots;
        for (const Link& link : page.links) {
            // at() throws std::out_of_range for a page that was never added.
            std::string action = link.toPage >= 0
                                     ? "/Dest [" + reference(pageObjects.at(static_cast<size_t>(link.toPage))) + " /Fit]"
                                     : "/A <</S /URI /URI " + literal(link.uri) + ">>";
            annots += reference(objects.add("<</Type /Annot /Subtype /Link /Rect " + rectArray(link.rect) +
                                            " /Border [0 0 0] " + action + ">>")) +
                      " ";
        }
        for (const PdfRect& mark : page.highlights) {
            // The form draws in page coordinates. Its bounding box equals the annotation's
            // rectangle, so a reader places it without moving or scaling it.
            const int appearance = objects.add(stream(
                "/Type /XObject /Subtype /Form /BBox " + rectArray(mark),
                "q 1 1 0 rg " + number(mark.x0) + " " + number(mark.y0) + " " + number(mark.x1 - mark.x0) + " " +
                    number(mark.y1 - mark.y0) + " re f Q\n"));
            // Quad points upper left, upper right, lower left, lower right.
            const std::string quad = "[" + number(mark.x0) + " " + number(mark.y1) + " " + number(mark.x1) + " " +
                                     number(mark.y1) + " " + number(mark.x0) + " " + number(mark.y0) + " " +
                                     number(mark.x1) + " " + number(mark.y0) + "]";
            annots += reference(objects.add("<</Type /Annot /Subtype /Highlight /Rect " + rectArray(mark) +
                                            " /QuadPoints " + quad + " /C [1 1 0] /AP <</N " + reference(appearance) +
                                            ">>>>")) +
                      " ";
        }
        std::string body = "<</Type /Page /Parent " + reference(parent) + " /MediaBox [0 0 " + number(page.width) + " " +
                           number(page.height) + "] /Resources " + resources + " /Contents " + reference(content);
        if (!page.rotate.empty()) body += " /Rotate " + page.rotate;
        if (!annots.empty()) body += " /Annots [" + annots + "]";
        objects.set(pageObjects[i], body + ">>");
    }
    // Set after the loop, since the list of kids is complete only then.
    objects.set(root, "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + ">>");

    std::string catalogBody = "<</Type /Catalog /Pages " + reference(root);
    if (!outline_.empty()) {
        // Each entry's parent is the nearest earlier entry one level up, or the outline root.
        const int outlineRoot = objects.reserve();
        std::vector<int> numbers;
        // Numbers for all entries come first, because an entry names its next sibling and its
        // children before their bodies are built.
        for (size_t i = 0; i < outline_.size(); ++i) numbers.push_back(objects.reserve());
        std::vector<int> parents(outline_.size(), -1);
        for (size_t i = 0; i < outline_.size(); ++i) {
            // Counts down from i - 1 to 0; the test before the decrement keeps the unsigned index
            // from wrapping. An entry without a match keeps -1 and lands at the top level.
            for (size_t j = i; j-- > 0;) {
                if (outline_[j].depth == outline_[i].depth - 1) {
                    parents[i] = static_cast<int>(j);
                    break;
                }
            }
        }
        // Direct children in the order they were added; -1 asks for the top level.
        auto children = [&](int parent) {
            std::vector<size_t> list;
            for (size_t i = 0; i < outline_.size(); ++i)
                if (parents[i] == parent) list.push_back(i);
            return list;
        };
        // An entry without children gets none of these keys.
        auto links = [&](const std::vector<size_t>& list) {
            if (list.empty()) return std::string();
            return " /First " + reference(numbers[list.front()]) + " /Last " + reference(numbers[list.back()]) +
                   " /Count " + std::to_string(list.size());
        };
        const auto top = children(-1);
        objects.set(outlineRoot, "<</Type /Outlines" + links(top) + ">>");
        for (size_t i = 0; i < outline_.size(); ++i) {
            const auto siblings = children(parents[i]);
            std::string body = "<</Title " + literal(outline_[i].title) + " /Parent " +
                               reference(parents[i] < 0 ? outlineRoot : numbers[static_cast<size_t>(parents[i])]) +
                               " /Dest [" + reference(pageObjects.at(static_cast<size_t>(outline_[i].toPage))) + " /Fit]";
            // Finds the entry among its siblings to link its neighbours. The first gets no Prev
            // and the last no Next, so a single child gets neither.
            for (size_t s = 0; s < siblings.size(); ++s) {
                if (siblings[s] != i) continue;
                if (s > 0) body += " /Prev " + reference(numbers[siblings[s - 1]]);
                if (s + 1 < siblings.size()) body += " /Next " + reference(numbers[siblings[s + 1]]);
            }
            objects.set(numbers[i], body + links(children(static_cast<int>(i))) + ">>");
        }
        catalogBody += " /Outlines " + reference(outlineRoot);
    }
    objects.set(catalog, catalogBody + ">>");

    int info = 0;
    if (!info_.empty()) {
        std::string body = "<<";
        for (const auto& [key, value] : info_) body += "/" + key + " " + literal(value) + " ";
        info = objects.add(body + ">>");
    }
    return objects.file(catalog, info);
}

void PdfBuilder::write(const std::string& path) const {
    // Binary mode matters: a newline translation would shift the offsets in the cross-reference
    // table.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes();
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // reports both.
    if (!out.flush()) throw std::runtime_error("PdfBuilder: cannot write " + path);
}

}  // namespace iw::test
