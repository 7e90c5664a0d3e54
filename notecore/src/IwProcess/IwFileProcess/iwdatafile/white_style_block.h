#pragma once
// The page style a rewrite falls back on when a page's own background cannot be used: a blank
// white page, stored once per rewritten file under "STYLE_style_white".

#include <string_view>
#include <vector>

namespace notecore {

inline constexpr std::string_view kWhiteStyleName = "style_white";
inline constexpr std::string_view kWhiteStyleKey = "STYLE_style_white";

// The style's data block payload: the RLE stream of an all-white (0xFF) 1404 x 1872 page, 324
// bytes. As a background it draws a blank page; as a layer it draws nothing.
const std::vector<unsigned char>& defaultWhiteStyleBlock();

}  // namespace notecore
