/*
 * Encrypts bytes by padding them, cutting them into 8-byte blocks and sending each block through
 * 16 rounds. The constructor checks the key and derives the sixteen subkeys once; encrypt and
 * crypt only read them, so both can be called repeatedly. Within a block each bit has its own
 * vector element holding 0 or 1, which lets the tables be applied by plain indexing. A block
 * passes through convertToBits, desCrypt and convertBitsToIntList.
 */
#include "common/des.h"

#include "common/des_padding.h"

namespace iw::assistant {
namespace {

// The tables of FIPS 46-3, written one-based as the standard prints them.
constexpr std::uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
                                  14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
                                  27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of kIP: kIP puts input bit 58 first, and the 58th entry here is 1, which sends it
// back.
constexpr std::uint8_t kFP[64] = {40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
                                  62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
                                  51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};
constexpr std::uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
                                 16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Bits 8, 16 and so on to 64 are absent, so the lowest bit of each key byte has no effect on the
// result.
constexpr std::uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                   35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                   46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                   41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The turns add up to 28, the length of a half, so after the last round both halves stand where
// they began.
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Indexed by box, row and column; each value fits in 4 bits.
constexpr std::uint8_t kS[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

}  // namespace

// One enumerator exists, so the argument is not looked at; a second one would need a real choice
// here.
const char* toString(DESMode) { return "DESMode.ECB"; }
const char* toString(DESPaddingType) { return "DESPaddingType.PKCS7"; }

DES::DES(const Bytes& key) {
    // Checked before createSubKeys, which reads 8 bytes from the key without a test of its own.
    if (key.size() != 8) throw DESKeyError(std::string("Invalid DES key size. Key must be exactly 8 bytes long."));
    baseDES_.key = key;
    createSubKeys();
}

// Padding adds 1 to 8 bytes, so 8 bytes of data give 16 and empty data still gives one block.
DES::Bytes DES::encrypt(const Bytes& data) const { return crypt(DESPadding::pad(data)); }

DES::Bytes DES::crypt(const Bytes& data) const {
    Bytes out;
    out.reserve(data.size());
    for (std::size_t offset = 0; offset + 8 <= data.size(); offset += 8) {
        const Bytes block = convertBitsToIntList(desCrypt(convertToBits(data.data() + offset, 8)));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

DES::Bits DES::convertToBits(const std::uint8_t* bytes, std::size_t count) {
    Bits bits;
    bits.reserve(count * 8);
    for (std::size_t i = 0; i < count; ++i)
        for (int bit = 7; bit >= 0; --bit) bits.push_back((bytes[i] >> bit) & 1);
    return bits;
}

// Each bit shifts its byte left and enters at the bottom, so 0,1,0,0,0,0,0,1 gives 0x41. The count
// must be a multiple of 8, as the result has only count / 8 bytes.
DES::Bytes DES::convertBitsToIntList(const Bits& bits) {
    Bytes bytes(bits.size() / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) bytes[i / 8] = static_cast<std::uint8_t>((bytes[i / 8] << 1) | bits[i]);
    return bytes;
}

// Entries are one-based, hence the - 1: 58 takes input[57]. size is the output's length, and no
// entry may exceed the input's; a table may repeat or omit input bits.
DES::Bits DES::permutate(const Bits& input, const std::uint8_t* table, std::size_t size) {
    Bits out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = input[table[i] - 1];
    return out;
}

void DES::createSubKeys() {
    const Bits permuted = permutate(convertToBits(baseDES_.key.data(), 8), kPC1, 56);
    Bits c(permuted.begin(), permuted.begin() + 28);
    Bits d(permuted.begin() + 28, permuted.end());
    for (std::size_t round = 0; round < 16; ++round) {
        // The halves turn separately and keep their position from round to round, so the subkeys
        // must be made in this order.
        for (int turn = 0; turn < kShifts[round]; ++turn) {
            c.push_back(c.front());
            c.erase(c.begin());
            d.push_back(d.front());
            d.erase(d.begin());
        }
        Bits joined = c;
        joined.insert(joined.end(), d.begin(), d.end());
        subKeys_[round] = permutate(joined, kPC2, 48);
    }
}

DES::Bits DES::desCrypt(const Bits& block) const {
    const Bits permuted = permutate(block, kIP, 64);
    Bits left(permuted.begin(), permuted.begin() + 32);
    Bits right(permuted.begin() + 32, permuted.end());
    for (const Bits& subKey : subKeys_) {
        Bits expanded = permutate(right, kE, 48);
        for (std::size_t i = 0; i < 48; ++i) expanded[i] ^= subKey[i];
        Bits substituted;
        substituted.reserve(32);
        for (std::size_t box = 0; box < 8; ++box) {
            const std::uint8_t* g = &expanded[box * 6];
            // The outer two of the six bits choose the row, the inner four the column. In the
            // first box 1,0,1,1,0,1 gives row 3 and column 6, whose value 1 becomes the bits
            // 0,0,0,1.
            const int row = 2 * g[0] + g[5];
            const int column = 8 * g[1] + 4 * g[2] + 2 * g[3] + g[4];
            const std::uint8_t value = kS[box][row][column];
            for (int bit = 3; bit >= 0; --bit) substituted.push_back((value >> bit) & 1);
        }
        Bits mixed = permutate(substituted, kP, 32);
        for (std::size_t i = 0; i < 32; ++i) mixed[i] ^= left[i];
        // left is mixed in above before it is overwritten here; the old right half passes on
        // unchanged.
        left = std::move(right);
        right = std::move(mixed);
    }
    // Right goes first: this undoes the swap of the last round before the final permutation.
    Bits joined = right;
    joined.insert(joined.end(), left.begin(), left.end());
    return permutate(joined, kFP, 64);
}

}  // namespace iw::assistant
