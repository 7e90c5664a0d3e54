/*
 * Reads and writes whole files as byte strings, throwing std::runtime_error on failure, and makes
 * repeatable random bytes.
 */
#include "note_fixture/file_bytes.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace iw::test {

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;  // in one piece: a debug build pays a call per byte read through an iterator
    // An empty file inserts nothing and sets the fail bit of the string stream, not of the file,
    // so the result is simply an empty string.
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check has to come afterwards to see a write that fails
    // only then.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
std::string randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

}  // namespace iw::test
