#pragma once
// Pictures as MuPDF's mutool writes them (binary PPM, RGB), so that a test can hold an engine's
// render against mutool's drawing of the same page and keep both for a look.

#include <cstddef>
#include <string>
#include <vector>

namespace iw::test {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> samples;
};

// A binary PPM (P6, maximum 255); an empty picture when the file is missing or of another kind.
RgbImage readPnm(const std::string& path);
void writePnm(const std::string& path, const RgbImage& image);

struct SampleDifference {
    std::size_t differing = 0;  // samples that are not equal
    int largest = 0;            // the largest difference of one sample
};

// How two pictures of the same size differ, sample by sample.
SampleDifference compareSamples(const RgbImage& ours, const RgbImage& reference);

}  // namespace iw::test
