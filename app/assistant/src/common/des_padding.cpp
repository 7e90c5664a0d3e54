#include "common/des_padding.h"

namespace iw::assistant::DESPadding {
namespace {

std::vector<std::uint8_t> pkcs7Pad(const std::vector<std::uint8_t>& data) {
    const auto n = static_cast<std::uint8_t>(8 - data.size() % 8);
    std::vector<std::uint8_t> padded = data;
    padded.insert(padded.end(), n, n);
    return padded;
}

}  // namespace

std::vector<std::uint8_t> pad(const std::vector<std::uint8_t>& data) { return pkcs7Pad(data); }

}  // namespace iw::assistant::DESPadding
