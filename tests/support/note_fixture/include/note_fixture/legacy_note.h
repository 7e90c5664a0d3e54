#pragma once
// Files of the legacy format, which has no type word: the version field, then length-prefixed
// key/value blocks (pages, a file feature block, a footer naming them) and zlib-compressed
// landscape page bitmaps of 1404 x 1888 16-bit pixels; the footer offset ends the file.

#include <cstdint>
#include <string>
#include <vector>

namespace iw::test {

inline constexpr int kLegacyRows = 1404;
inline constexpr int kLegacyColumns = 1888;

struct LegacyPagePlan {
    std::int32_t pageNumber = 1;
    // Little-endian 16-bit pixels, row after row; empty for a page with DATA 0.
    std::string pixels{};
    std::vector<std::string> fiveStars{};  // FIVESTAR texts in item order
    // Replaces the zlib stream (for broken ones); empty: compress2 of the pixels.
    std::string packedOverride{};
};

struct LegacyNotePlan {
    std::string version = "IW_FILE_ASA_20190529";
    std::vector<LegacyPagePlan> pages{};
};

// The file's bytes.
std::string buildLegacyNote(const LegacyNotePlan& plan);

// A page of 1404 x 1888 pixels: value(row, column) of the four legacy codes 0, 0x2104, 0xE1E2
// and 0xFFFF, and a few other values, in a pattern that differs along both axes.
std::string legacyPatternPixels();
// The pixel of legacyPatternPixels at (row, column).
std::uint16_t legacyPatternValue(int row, int column);

}  // namespace iw::test
