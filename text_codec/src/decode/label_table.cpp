/*
 * Holds the exact-match table from label to decoder and, separately, the list of labels offered to
 * callers. The table is built once, on the first lookup, from rows naming a decoder directly and
 * rows naming a single-byte index. The two lists are kept by hand and differ, so a change to one
 * does not reach the other.
 */
#include "decode/label_table.h"

#include <array>

namespace text_codec::decode {
namespace {

std::vector<TableEntry> makeTable() {
    // The null for UTF-8 is a meaningful value: the row exists, and the caller has to handle it
    // without calling a decoder.
    std::vector<TableEntry> table = {
        {"UTF-8", nullptr},          {"UTF-16LE", decodeUtf16Le}, {"UTF-16BE", decodeUtf16Be},
        {"ASCII", decodeAscii},      {"GBK", decodeGb18030},      {"GB18030", decodeGb18030},
        {"HZ", decodeHz},            {"Big5", decodeBig5},        {"EUC-JP", decodeEucJp},
        {"ISO-2022-JP", decodeIso2022Jp}, {"Windows-31J", decodeShiftJis}, {"Windows-949", decodeEucKr},
        {"ISO-8859-1", decodeLatin1},
    };
    // Single-byte rows: the label and the standard's index it decodes through.
    constexpr std::array<std::pair<std::string_view, const char*>, 27> kSingleByte{{
        {"ISO-8859-2", "iso-8859-2"},     {"ISO-8859-3", "iso-8859-3"},     {"ISO-8859-4", "iso-8859-4"},
        {"ISO-8859-5", "iso-8859-5"},     {"ISO-8859-6", "iso-8859-6"},     {"ISO-8859-7", "iso-8859-7"},
        {"ISO-8859-8", "iso-8859-8"},     {"ISO-8859-10", "iso-8859-10"},   {"ISO-8859-13", "iso-8859-13"},
        {"ISO-8859-14", "iso-8859-14"},   {"ISO-8859-15", "iso-8859-15"},   {"ISO-8859-16", "iso-8859-16"},
        {"IBM866", "ibm866"},             {"KOI8-R", "koi8-r"},             {"KOI8-U", "koi8-u"},
        {"MacRoman", "macintosh"},        {"MacCyrillic", "x-mac-cyrillic"}, {"Windows-874", "windows-874"},
        {"Windows-1250", "windows-1250"}, {"Windows-1251", "windows-1251"}, {"Windows-1252", "windows-1252"},
        {"Windows-1253", "windows-1253"}, {"Windows-1254", "windows-1254"}, {"Windows-1255", "windows-1255"},
        {"Windows-1256", "windows-1256"}, {"Windows-1257", "windows-1257"}, {"Windows-1258", "windows-1258"},
    }};
    // An index name that singleByteDecoder does not know would put a null here, making the row
    // look like the one for UTF-8. The names must therefore match those in
    // single_byte_decoders.cpp letter for letter.
    for (const auto& [label, index] : kSingleByte) table.push_back({label, singleByteDecoder(index)});
    return table;
}

}  // namespace

// The pointer stays valid until program exit, as the static table is not changed after it is
// built. A null result means no row, which differs from a row whose decoder is null.
const TableEntry* findTableLabel(std::string_view label) {
    static const std::vector<TableEntry> table = makeTable();
    // Case and spaces count: "Big5" is found, "big5" is not.
    for (const TableEntry& entry : table)
        if (entry.label == label) return &entry;
    return nullptr;
}

const std::vector<std::string_view>& supportedEncodings() {
    // Being listed does not imply a table row: "UTF-32LE", "Shift_JIS" and "CP932" are here, but
    // findTableLabel answers null for them. The order is the one get_supported_encodings returns.
    static const std::vector<std::string_view> labels = {
        "UTF-8",        "UTF-16LE",     "UTF-16BE",     "ASCII",        "GBK",          "GB18030",
        "Big5",         "EUC-JP",       "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",
        "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-10",  "ISO-8859-13",
        "ISO-8859-14",  "ISO-8859-15",  "ISO-8859-16",  "HZ",           "IBM866",       "ISO-2022-JP",
        "MacCyrillic",  "MacRoman",     "Windows-874",  "Windows-949",  "Windows-1250", "Windows-1251",
        "Windows-1252", "Windows-1253", "Windows-1254", "Windows-1255", "Windows-1256", "Windows-1257",
        "Windows-1258", "Windows-31J",  "KOI8-R",       "KOI8-U",       "UTF-32LE",     "UTF-32BE",
        "Shift_JIS",    "EUC-KR",       "ISO-8859-9",   "CP932",        "CP949",        "CP950",
        "CP936",        "CP1250",       "CP1251",       "CP1252",       "CP1253",       "CP1254",
        "CP1255",       "CP1256",       "CP1257",       "CP1258",       "IBM855",       "TIS-620",
        "EUC-TW",
    };
    return labels;
}

}  // namespace text_codec::decode
