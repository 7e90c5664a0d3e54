#pragma once
// Whole files as byte strings, for tests that compare files byte for byte.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace iw::test {

// The bytes of the file; throws std::runtime_error when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);
// Replaces any file at path with the bytes; throws std::runtime_error on failure.
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);
// size pseudo-random bytes, the same for the same seed.
std::string randomBytes(std::size_t size, std::uint32_t seed);

}  // namespace iw::test
