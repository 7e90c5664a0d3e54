#pragma once
// DES (FIPS 46-3), encryption only, in ECB mode with PKCS#7 padding. It exists for one wire
// format: the password transport form the account server decodes. Nothing else may use it:
// stores, databases and uploads keep AES and HMAC. Data are lists of byte values; inside a
// block they become 64 bit values, the most significant bit of each byte first.

#include "core/iw_error.h"

#include <array>
#include <cstdint>
#include <vector>

namespace iw::assistant {

enum class DESMode { ECB };
enum class DESPaddingType { PKCS7 };

const char* toString(DESMode mode);
const char* toString(DESPaddingType type);

// A key of any length but 8 bytes.
class DESKeyError : public IwError {
public:
    using IwError::IwError;
};

class DES {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Throws DESKeyError unless the key is exactly 8 bytes.
    explicit DES(const Bytes& key);

    // crypt of the PKCS#7-padded data.
    Bytes encrypt(const Bytes& data) const;
    // Each 8-byte block in turn (ECB); the length must be a multiple of 8; nothing gives nothing.
    Bytes crypt(const Bytes& data) const;

    DESMode mode() const { return baseDES_.mode; }
    DESPaddingType paddingType() const { return paddingType_; }

private:
    using Bits = std::vector<std::uint8_t>;

    struct BaseDES {
        Bytes key;
        DESMode mode = DESMode::ECB;
        Bytes iv = Bytes(8, 0);  // carried with the key; ECB never reads it
    };

    static Bits convertToBits(const std::uint8_t* bytes, std::size_t count);
    static Bytes convertBitsToIntList(const Bits& bits);
    static Bits permutate(const Bits& input, const std::uint8_t* table, std::size_t size);
    void createSubKeys();
    Bits desCrypt(const Bits& block) const;

    BaseDES baseDES_;
    std::array<Bits, 16> subKeys_;
    DESPaddingType paddingType_ = DESPaddingType::PKCS7;
};

}  // namespace iw::assistant
