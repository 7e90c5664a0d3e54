/*
 * Reads and writes binary RGB images in the P6 form of PNM and measures how far the samples of two
 * images lie apart.
 */
#include "pdf_fixture/pnm_image.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace iw::test {

RgbImage readPnm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    RgbImage image;
    in >> magic >> image.width >> image.height >> maximum;
    // One whitespace byte ends the header; a formatted read would also skip samples that look like
    // spaces.
    in.get();
    if (!in || magic != "P6" || maximum != 255) return {};
    image.samples.assign(std::istreambuf_iterator<char>(in), {});
    return image;
}

void writePnm(const std::string& path, const RgbImage& image) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.samples.data()), static_cast<std::streamsize>(image.samples.size()));
}

SampleDifference compareSamples(const RgbImage& ours, const RgbImage& reference) {
    SampleDifference difference;
    // Samples beyond the shorter image are not counted, so image sizes have to be compared
    // separately.
    const std::size_t count = std::min(ours.samples.size(), reference.samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int apart = std::abs(ours.samples[i] - reference.samples[i]);
        if (apart != 0) ++difference.differing;
        difference.largest = std::max(difference.largest, apart);
    }
    return difference;
}

}  // namespace iw::test
