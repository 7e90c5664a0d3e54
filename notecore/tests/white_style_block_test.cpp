// The built-in white page style of rewritten files.

#include "IwProcess/IwFileProcess/iwdatafile/white_style_block.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace notecore {
namespace {

TEST(WhiteStyleBlock, IsTheStreamOfABlankSmallPage) {
    const std::vector<unsigned char>& block = defaultWhiteStyleBlock();
    ASSERT_EQ(block.size(), 324U);
    EXPECT_EQ(std::vector<unsigned char>(block.end() - 4, block.end()),
              (std::vector<unsigned char>{0x62, 0xB4, 0x62, 0x3F}));

    // Every pair codes white (0xFF), and the runs cover the page exactly.
    for (std::size_t pair = 0; pair < block.size(); pair += 2) EXPECT_EQ(block[pair], 0x62) << pair;
    std::uint64_t pixels = 0;
    ASSERT_TRUE(getUncompresseDataLen(pixels, block.data(), block.size()));
    EXPECT_EQ(pixels, 1404U * 1872U);
}

}  // namespace
}  // namespace notecore
