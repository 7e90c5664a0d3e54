#pragma once
// XPS documents for tests, written from the format: a FixedDocumentSequence of one
// FixedDocument whose FixedPages have the given sizes (1/96 inch units) and hold filled paths.
//
//     XpsBuilder xps;
//     xps.page(816, 1056).rectangle(96, 96, 192, 96, 0x00FF00);
//     xps.write(path);
//
// The PDF engine reads a FixedPage of 816 x 1056 as 612 x 792 units.

#include <cstdint>
#include <string>
#include <vector>

namespace iw::test {

class XpsBuilder {
public:
    XpsBuilder& page(int width, int height);
    // A filled rectangle on the last page, in its units (colour 0xRRGGBB).
    XpsBuilder& rectangle(double x, double y, double width, double height, std::uint32_t rgb);

    std::string bytes() const;
    // Throws std::runtime_error when the file cannot be written.
    void write(const std::string& path) const;

private:
    struct Page {
        int width;
        int height;
        std::string paths;
    };
    std::vector<Page> pages_;
};

}  // namespace iw::test
