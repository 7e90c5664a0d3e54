#pragma once
// The page keys of a page's five layers; each value is the offset of the layer's block.

#include <array>
#include <string_view>

namespace notecore::test {

inline constexpr std::array<std::string_view, 5> kLayerKeys = {"MAINLAYER", "LAYER1", "LAYER2", "LAYER3", "BGLAYER"};

}  // namespace notecore::test
