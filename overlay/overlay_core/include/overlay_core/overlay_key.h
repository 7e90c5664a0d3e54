#pragma once
// Keys of the status snapshot: a path made comparable by NormalizeOverlayPath, and the key's
// hash that validates a stored entry. Both count UTF-16 code units, never bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace iw::overlay {

// The path's key:
// 1. one prefix dropped: "\\?\UNC\" becomes "\\", else "\\?\" or "\??\" goes (exact units,
//    before any '/' is turned);
// 2. '/' becomes '\' and 'A'..'Z' become 'a'..'z'; no other letter is folded;
// 3. trailing '\' or '/' dropped while more than 3 units remain.
// An empty key means that the path has none.
std::u16string NormalizeOverlayPath(std::u16string_view path);

inline constexpr std::uint64_t kKeyHashBasis = 0xCBF29CE484222325ull;
inline constexpr std::uint64_t kKeyHashPrime = 0x100000001B3ull;

// FNV-1a 64-bit over the key's 16-bit code units (one XOR and one multiply per unit).
constexpr std::uint64_t HashOverlayKey(std::u16string_view key) {
    std::uint64_t hash = kKeyHashBasis;
    for (const char16_t unit : key) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= kKeyHashPrime;
    }
    return hash;
}

}  // namespace iw::overlay
