// The .ico file of one icon: an image per size, each 32-bit RGBA stored as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace iw::drawn_icons {

// RGBA rows (top first) of a square image of the given size.
using DrawAtSize = std::function<std::vector<std::uint8_t>(int size)>;

std::vector<std::uint8_t> encodeIcon(const DrawAtSize& draw, std::span<const int> sizes);

// Writes the icon to path through a sibling file; false when it cannot be written.
bool writeIcon(const std::filesystem::path& path, const DrawAtSize& draw, std::span<const int> sizes);

}  // namespace iw::drawn_icons
