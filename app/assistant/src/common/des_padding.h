#pragma once
// PKCS#7 padding of the DES cipher: n = 8 - length mod 8 copies of the value n, so a length
// already a multiple of 8 gains a whole block.

#include <cstdint>
#include <vector>

namespace iw::assistant::DESPadding {

std::vector<std::uint8_t> pad(const std::vector<std::uint8_t>& data);

}  // namespace iw::assistant::DESPadding
