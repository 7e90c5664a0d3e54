/*
 * Encodes the blank page on the first request and hands out that one vector from then on.
 */
#include "IwProcess/IwFileProcess/iwdatafile/white_style_block.h"

#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"

#include <cstdint>

namespace notecore {
namespace {

constexpr unsigned char kWhite = 0xFF;  // white as a background, transparent as a layer

std::vector<unsigned char> encodeBlankPage() {
    std::uint64_t pixels = std::uint64_t{kSmallPage.width} * std::uint64_t{kSmallPage.height};
    // Room for one pair per full run of the 2628288 pixels and two more; the resize below cuts the
    // buffer to the length written.
    std::vector<unsigned char> stream(rle::kPairSize * (pixels / rle::kLongRunMax + 2));
    std::uint64_t length = 0;
    emitRunPairs(pixels, kWhite, stream.data(), length);
    stream.resize(length);
    return stream;
}

}  // namespace

const std::vector<unsigned char>& defaultWhiteStyleBlock() {
    static const std::vector<unsigned char> block = encodeBlankPage();
    return block;
}

}  // namespace notecore
