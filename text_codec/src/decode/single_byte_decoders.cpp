/*
 * Decodes the encodings in which a byte stands alone, so no sequence can be cut off and blocks may
 * end anywhere. Most go through one template, instantiated per 128-entry index and found by name
 * through singleByteDecoder; ASCII, Latin-1 and the user-defined encoding are computed without a
 * table. The replacement decoder is the exception, as it answers for the text as a whole.
 */
#include "decode/decoders.h"

#include "encoding_indexes.h"

#include <cstring>

namespace text_codec::decode {
namespace {

// Taking the array as a template argument gives each index a function of the plain Decoder type,
// with no table to pass at run time. The index covers bytes 80 to FF; a negative entry means
// unmapped.
template <const std::int32_t (&Index)[128]>
std::size_t decodeByIndex(Input bytes, Output& out, End) {
    for (const std::uint8_t b : bytes) {
        if (b < 0x80) {
            out.emit(b);
        } else if (const std::int32_t codePoint = Index[b - 0x80]; codePoint >= 0) {
            out.emit(char32_t(codePoint));
        } else {
            out.error();
        }
    }
    return bytes.size();
}

struct NamedDecoder {
    const char* indexName;
    Decoder decoder;
};

// Pairs a name with the address of its instantiation, which makes the table below a compile-time
// constant.
#define TC_SINGLE_BYTE(name, array) {name, &decodeByIndex<indexes::array>}
constexpr NamedDecoder kSingleByteDecoders[] = {
    TC_SINGLE_BYTE("ibm866", ibm866),
    TC_SINGLE_BYTE("iso-8859-2", iso_8859_2),
    TC_SINGLE_BYTE("iso-8859-3", iso_8859_3),
    TC_SINGLE_BYTE("iso-8859-4", iso_8859_4),
    TC_SINGLE_BYTE("iso-8859-5", iso_8859_5),
    TC_SINGLE_BYTE("iso-8859-6", iso_8859_6),
    TC_SINGLE_BYTE("iso-8859-7", iso_8859_7),
    TC_SINGLE_BYTE("iso-8859-8", iso_8859_8),
    TC_SINGLE_BYTE("iso-8859-10", iso_8859_10),
    TC_SINGLE_BYTE("iso-8859-13", iso_8859_13),
    TC_SINGLE_BYTE("iso-8859-14", iso_8859_14),
    TC_SINGLE_BYTE("iso-8859-15", iso_8859_15),
    TC_SINGLE_BYTE("iso-8859-16", iso_8859_16),
    TC_SINGLE_BYTE("koi8-r", koi8_r),
    TC_SINGLE_BYTE("koi8-u", koi8_u),
    TC_SINGLE_BYTE("macintosh", macintosh),
    TC_SINGLE_BYTE("windows-874", windows_874),
    TC_SINGLE_BYTE("windows-1250", windows_1250),
    TC_SINGLE_BYTE("windows-1251", windows_1251),
    TC_SINGLE_BYTE("windows-1252", windows_1252),
    TC_SINGLE_BYTE("windows-1253", windows_1253),
    TC_SINGLE_BYTE("windows-1254", windows_1254),
    TC_SINGLE_BYTE("windows-1255", windows_1255),
    TC_SINGLE_BYTE("windows-1256", windows_1256),
    TC_SINGLE_BYTE("windows-1257", windows_1257),
    TC_SINGLE_BYTE("windows-1258", windows_1258),
    TC_SINGLE_BYTE("x-mac-cyrillic", x_mac_cyrillic),
};
#undef TC_SINGLE_BYTE

}  // namespace

// Compares exactly, in lower case as the table is written; callers have to allow for null.
Decoder singleByteDecoder(const char* indexName) {
    for (const NamedDecoder& entry : kSingleByteDecoders)
        if (std::strcmp(entry.indexName, indexName) == 0) return entry.decoder;
    return nullptr;
}

std::size_t decodeAscii(Input bytes, Output& out, End) {
    for (const std::uint8_t b : bytes) {
        if (b < 0x80)
            out.emit(b);
        else
            out.emit(0xFFFD);  // the row's rule, not a failure
    }
    return bytes.size();
}

std::size_t decodeLatin1(Input bytes, Output& out, End) {
    // emit writes bytes from 80 up as two UTF-8 bytes: E9 becomes C3 A9.
    for (const std::uint8_t b : bytes) out.emit(b);
    return bytes.size();
}

std::size_t decodeUserDefined(Input bytes, Output& out, End) {
    // The upper half lands in the private use area: 80 gives U+F780 and FF gives U+F7FF.
    for (const std::uint8_t b : bytes) out.emit(b < 0x80 ? char32_t(b) : char32_t(0xF780 + b - 0x80));
    return bytes.size();
}

std::size_t decodeReplacement(Input bytes, Output& out, End end) {
    if (end == End::More) return 0;  // one U+FFFD for the whole text, known at its end
    // An empty text stays empty; otherwise the length makes no difference to the output.
    if (!bytes.empty()) out.error();
    return bytes.size();
}

}  // namespace text_codec::decode
