/*
 * Resolves the encoding standard's labels to decoders. A table of encodings, each with its labels,
 * is flattened once into a hash map from label to decoder. A lookup trims and lowercases the
 * caller's label and then needs an exact match, so the labels in the table have to be lower case
 * and free of outer spaces. Several labels, and even several rows, may share a decoder.
 */
#include "decode/standard_labels.h"

#include <initializer_list>
#include <string>
#include <unordered_map>

namespace text_codec::decode {
namespace {

// One row of the table. The list refers to an array that lives as long as the row does, so rows
// must not outlast makeLabels.
struct Encoding {
    Decoder decoder;
    std::initializer_list<std::string_view> labels;
};

// The map's keys are views, which stay valid after this function returns because they point into
// string literals. A label built at run time could not be added this way.
std::unordered_map<std::string_view, Decoder> makeLabels() {
    // Runs while the table is being built. A misspelt index name would store a null decoder, and
    // its labels would then look unknown to the caller.
    const auto single = [](const char* index) { return singleByteDecoder(index); };
    // Some labels do not lead where their name suggests. "ascii" and "iso-8859-1" decode as
    // windows-1252, so byte 80 becomes the euro sign, whereas the "ISO-8859-1" row in
    // label_table.cpp gives U+0080. Likewise "hz-gb-2312" goes to the replacement decoder and not
    // to decodeHz, and "utf-16" means little-endian.
    const Encoding encodings[] = {
        {decodeUtf8, {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"}},
        {single("ibm866"), {"866", "cp866", "csibm866", "ibm866"}},
        {single("iso-8859-2"),
         {"csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2", "iso_8859-2:1987", "l2",
          "latin2"}},
        {single("iso-8859-3"),
         {"csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3", "iso_8859-3:1988", "l3",
          "latin3"}},
        {single("iso-8859-4"),
         {"csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4", "iso_8859-4:1988", "l4",
          "latin4"}},
        {single("iso-8859-5"),
         {"csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595", "iso_8859-5",
          "iso_8859-5:1988"}},
        {single("iso-8859-6"),
         {"arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114", "iso-8859-6",
          "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596", "iso_8859-6", "iso_8859-6:1987"}},
        {single("iso-8859-7"),
         {"csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126", "iso8859-7",
          "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"}},
        {single("iso-8859-8"),
         {"csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138", "iso8859-8",
          "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual"}},
        // ISO-8859-8-I decodes as ISO-8859-8.
        {single("iso-8859-8"), {"csiso88598i", "iso-8859-8-i", "logical"}},
        {single("iso-8859-10"),
         {"csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10", "iso885910", "l6", "latin6"}},
        {single("iso-8859-13"), {"iso-8859-13", "iso8859-13", "iso885913"}},
        {single("iso-8859-14"), {"iso-8859-14", "iso8859-14", "iso885914"}},
        {single("iso-8859-15"), {"csisolatin9", "iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9"}},
        {single("iso-8859-16"), {"iso-8859-16"}},
        {single("koi8-r"), {"cskoi8r", "koi", "koi8", "koi8-r", "koi8_r"}},
        {single("koi8-u"), {"koi8-ru", "koi8-u"}},
        {single("macintosh"), {"csmacintosh", "mac", "macintosh", "x-mac-roman"}},
        {single("windows-874"), {"dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620", "windows-874"}},
        {single("windows-1250"), {"cp1250", "windows-1250", "x-cp1250"}},
        {single("windows-1251"), {"cp1251", "windows-1251", "x-cp1251"}},
        {single("windows-1252"),
         {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1", "iso-ir-100",
          "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1", "us-ascii", "windows-1252",
          "x-cp1252"}},
        {single("windows-1253"), {"cp1253", "windows-1253", "x-cp1253"}},
        {single("windows-1254"),
         {"cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9",
          "iso_8859-9:1989", "l5", "latin5", "windows-1254", "x-cp1254"}},
        {single("windows-1255"), {"cp1255", "windows-1255", "x-cp1255"}},
        {single("windows-1256"), {"cp1256", "windows-1256", "x-cp1256"}},
        {single("windows-1257"), {"cp1257", "windows-1257", "x-cp1257"}},
        {single("windows-1258"), {"cp1258", "windows-1258", "x-cp1258"}},
        {single("x-mac-cyrillic"), {"x-mac-cyrillic", "x-mac-ukrainian"}},
        {decodeGb18030,
         {"chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "gbk", "iso-ir-58", "x-gbk"}},
        {decodeGb18030, {"gb18030"}},
        {decodeBig5, {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
        {decodeEucJp, {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp"}},
        {decodeIso2022Jp, {"csiso2022jp", "iso-2022-jp"}},
        {decodeShiftJis,
         {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j", "x-sjis"}},
        {decodeEucKr,
         {"cseuckr", "csksc56011987", "euc-kr", "iso-ir-149", "korean", "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601",
          "ksc_5601", "windows-949"}},
        {decodeReplacement,
         {"csiso2022kr", "hz-gb-2312", "iso-2022-cn", "iso-2022-cn-ext", "iso-2022-kr", "replacement"}},
        {decodeUtf16Be, {"unicodefffe", "utf-16be"}},
        {decodeUtf16Le,
         {"csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le"}},
        {decodeUserDefined, {"x-user-defined"}},
    };
    // emplace keeps an existing entry, so if a label stood in two rows the earlier row would win.
    std::unordered_map<std::string_view, Decoder> byLabel;
    for (const Encoding& encoding : encodings)
        for (const std::string_view label : encoding.labels) byLabel.emplace(label, encoding.decoder);
    return byLabel;
}

// The standard's five ASCII whitespace characters. Vertical tab is not among them, and unlike
// std::isspace the answer does not depend on the locale.
bool isAsciiWhitespace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

// More lenient than findTableLabel: " Shift_JIS\n" is trimmed, lowered to "shift_jis" and found.
// Whitespace inside a label stays and makes the lookup miss, and a label of nothing but whitespace
// becomes empty and gives null.
Decoder standardDecoderFor(std::string_view label) {
    // Built by the first call and then just read, so concurrent lookups need no lock.
    static const std::unordered_map<std::string_view, Decoder> byLabel = makeLabels();
    while (!label.empty() && isAsciiWhitespace(label.front())) label.remove_prefix(1);
    while (!label.empty() && isAsciiWhitespace(label.back())) label.remove_suffix(1);
    // A copy is needed because the view gives no write access to the caller's characters. It
    // outlives the lookup below, which sees it through a temporary view.
    std::string lowered(label);
    // Touches A to Z and nothing else, so bytes of 80 and above pass unchanged and no non-ASCII
    // letter can fold into a known label.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const auto found = byLabel.find(lowered);
    // Null means the label is not one of the standard's.
    return found == byLabel.end() ? nullptr : found->second;
}

}  // namespace text_codec::decode
