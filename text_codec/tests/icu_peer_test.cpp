// The label table's decoders against ICU's converters, run as the uconv program: a text in each
// label's script, encoded by uconv, decodes to the original through the bridge, as uconv decodes
// it. Where ICU and the encoding standard's index disagree, the index's value is answered.

#include "bridge_calls.h"
#include "decode_vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

using text_codec::test::callSync;
using text_codec::test::payloadOf;
using text_codec::test::u8;
using text_codec::wire::Bytes;

// Binary mode leaves the bytes untouched. A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The test process's own folder for uconv's input and output.
const std::filesystem::path& peerFolder() {
    // The process id keeps test processes running side by side from overwriting each other's
    // files. The path is fixed on first use, so SetUp, uconv and TearDown agree on it.
    static const std::filesystem::path folder =
        std::filesystem::current_path() / ("text_codec_peer_" + std::to_string(getpid()));
    return folder;
}

// Creates the folder before each test and deletes it with its contents afterwards, so no file
// carries over from one test to the next.
class TextCodecAgainstIcu : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(peerFolder()); }
    void TearDown() override { std::filesystem::remove_all(peerFolder()); }
};

// uconv from one charset to another over the bytes; what it printed.
std::string uconv(const std::string& from, const std::string& to, const std::string& bytes) {
    const std::filesystem::path& folder = peerFolder();
    const std::filesystem::path input = folder / "in", output = folder / "out";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before uconv opens it. Truncation matters because the same two names serve each call.
    std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;
    // The charset names and paths stand in single quotes and must not contain one themselves. The
    // substitute callback makes uconv replace what it cannot convert instead of stopping, which is
    // how 0x80 in windows-31j yields 0x1A below.
    const std::string command = "uconv --callback substitute -f '" + from + "' -t '" + to + "' '" + input.string() +
                                "' > '" + output.string() + "' 2>/dev/null";
    // A missing uconv program also ends in a non-zero status and is reported here with the full
    // command.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return readFile(output);
}

std::string decoded(const std::string& bytes, const std::string& label) {
    return payloadOf<std::string>(callSync(TC_FUNCTION_decode_with_encoding, Bytes(bytes.begin(), bytes.end()), label));
}

// The label goes to the bridge and icuName to uconv. They are kept apart because the names can
// differ, as with MacRoman and macintosh.
struct PeerCase {
    const char* label;
    const char* icuName;
    std::string text;
};

TEST_F(TextCodecAgainstIcu, EachScriptRoundTripsThroughItsLabel) {
    const std::string chinese = u8(u8"我们今天去公园散步，天气很好。"), traditional = u8(u8"我們今天去公園散步，天氣很好。");
    const std::string japanese = u8(u8"今日は良い天気です。カタカナも。"), korean = u8(u8"오늘은 날씨가 좋습니다.");
    const std::string russian = u8(u8"Сегодня хорошая погода."), latin = u8(u8"Grüße, café, naïve, Straße.");
    // Each text must be fully expressible in its charset: a substituted character would not come
    // back and both comparisons would fail.
    const PeerCase cases[] = {
        {"UTF-16LE", "UTF-16LE", chinese},        {"UTF-16BE", "UTF-16BE", japanese},
        {"GBK", "GBK", chinese},                  {"GB18030", "GB18030", chinese},
        {"HZ", "HZ", chinese},                    {"Big5", "Big5", traditional},
        {"EUC-JP", "EUC-JP", japanese},           {"ISO-2022-JP", "ISO-2022-JP", u8(u8"今日は良い天気です。")},
        {"Windows-31J", "windows-31j", japanese}, {"Windows-949", "windows-949", korean},
        {"ISO-8859-1", "ISO-8859-1", latin},      {"ISO-8859-2", "ISO-8859-2", u8(u8"Zażółć gęślą jaźń.")},
        {"ISO-8859-3", "ISO-8859-3", u8(u8"Ħajja ġdida, ċar.")}, {"ISO-8859-4", "ISO-8859-4", u8(u8"Āboliņš ģimenē.")},
        {"ISO-8859-10", "ISO-8859-10", u8(u8"Þórður og ŋ.")},     {"ISO-8859-13", "ISO-8859-13", u8(u8"Ąžuolas ir ėglė.")},
        {"ISO-8859-14", "ISO-8859-14", u8(u8"Ŵyn a ŷd.")},
        {"ISO-8859-5", "ISO-8859-5", russian},    {"ISO-8859-6", "ISO-8859-6", u8(u8"مرحبا بالعالم")},
        {"ISO-8859-7", "ISO-8859-7", u8(u8"Καλημέρα κόσμε.")}, {"ISO-8859-8", "ISO-8859-8", u8(u8"שלום עולם.")},
        {"ISO-8859-15", "ISO-8859-15", u8(u8"Prix: 5 €, café.")}, {"IBM866", "IBM866", russian},
        {"KOI8-R", "KOI8-R", russian},            {"KOI8-U", "KOI8-U", u8(u8"Добрий день, їжак.")},
        {"MacRoman", "macintosh", latin},         {"MacCyrillic", "x-mac-cyrillic", russian},
        {"Windows-874", "windows-874", u8(u8"สวัสดีชาวโลก")}, {"Windows-1250", "windows-1250", u8(u8"Příliš žluťoučký kůň.")},
        {"Windows-1251", "windows-1251", russian}, {"Windows-1252", "windows-1252", latin},
        {"Windows-1253", "windows-1253", u8(u8"Καλημέρα κόσμε.")}, {"Windows-1254", "windows-1254", u8(u8"Günaydın dünya.")},
        {"Windows-1255", "windows-1255", u8(u8"שלום עולם.")}, {"Windows-1256", "windows-1256", u8(u8"مرحبا بالعالم")},
        {"Windows-1257", "windows-1257", u8(u8"Labas rytas, pasaulį.")}, {"Windows-1258", "windows-1258", latin},
    };
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = uconv("utf-8", c.icuName, c.text);
        // If uconv produced nothing, comparing decodings would say nothing about the decoder, so
        // the test stops here.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(decoded(bytes, c.label), c.text);
        // ICU decoding the same bytes is the control. If this check fails too, the bytes or the
        // text are in doubt and not only the bridge's decoder.
        EXPECT_EQ(uconv(c.icuName, "utf-8", bytes), c.text);
    }
}

TEST_F(TextCodecAgainstIcu, WhereIcuDiffersTheIndexHolds) {
    // Here icu is what uconv must answer for the bytes and index what the bridge must answer; the
    // two differ in each row.
    struct Difference {
        const char* label;
        const char* icuName;
        std::string bytes, icu, index;
    };
    const Difference differences[] = {
        {"Big5", "Big5", "\x87\x40", u8(u8"\uF266"), u8(u8"\u43F0")},
        {"KOI8-U", "KOI8-U", "\xAE", u8(u8"\u255D"), u8(u8"\u045E")},
        {"Windows-31J", "windows-31j", "\x80", std::string(1, '\x1A'), u8(u8"\u0080")},
        {"Windows-1253", "windows-1253", "\xAA", u8(u8"\u00AA"), u8(u8"\uFFFD")},
    };
    for (const Difference& d : differences) {
        SCOPED_TRACE(d.label);
        // Pinning ICU's answer as well shows when an ICU with other tables has made a row
        // obsolete. For Big5 87 40, ICU gives the private-use U+F266 and the bridge U+43F0.
        EXPECT_EQ(uconv(d.icuName, "utf-8", d.bytes), d.icu);
        EXPECT_EQ(decoded(d.bytes, d.label), d.index);
    }
}

}  // namespace
