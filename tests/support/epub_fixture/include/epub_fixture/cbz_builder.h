#pragma once
// Comic-book archives for tests: a zip of PNG pages, each one colour, named in page order:
//
//     CbzBuilder comic;
//     comic.page(300, 400, 0xFF0000).page(500, 300, 0x0000FF);
//     comic.write(path);
//
// The PDF engine reads images at 96 dpi, so a page of 300 x 400 pixels is 225 x 300 units.

#include <cstdint>
#include <string>
#include <vector>

namespace iw::test {

class CbzBuilder {
public:
    // A page of the size in pixels, filled with the colour (0xRRGGBB).
    CbzBuilder& page(int width, int height, std::uint32_t rgb);

    // The name of a page inside the archive ("page001.png").
    static std::string pageFile(int page);

    std::string bytes() const;
    // Throws std::runtime_error when the file cannot be written.
    void write(const std::string& path) const;

private:
    struct Page {
        int width;
        int height;
        std::uint32_t rgb;
    };
    std::vector<Page> pages_;
};

// A PNG of one colour (8-bit RGB), written from the format.
std::string solidPng(int width, int height, std::uint32_t rgb);

}  // namespace iw::test
