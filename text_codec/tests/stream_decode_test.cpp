// The stream decoders: a text handed over in two blocks cut at every byte, or one byte at a
// time, decodes to what the whole text decodes to in one call, errors included.

#include "bridge_calls.h"
#include "decode_vectors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using text_codec::test::callSync;
using text_codec::test::payloadOf;
using text_codec::test::u8;
using text_codec::wire::Bytes;

// The text of a decoding, or its error text.
struct Answer {
    bool failed = false;
    std::string text;
    // Compares the text as well as the flag, so two errors with different messages are unequal.
    bool operator==(const Answer&) const = default;
};

// googletest uses this to show mismatches; PrintToString escapes control characters that would
// otherwise be invisible.
std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << (answer.failed ? "error " : "text ") << testing::PrintToString(answer.text);
}

// The first byte of a response is its action and decides how the payload is read. at() throws on
// an empty response instead of reading past its end.
Answer answerOf(const Bytes& response) {
    if (response.at(0) == TC_ACTION_ERROR) return {true, payloadOf<std::string>(response, TC_ACTION_ERROR)};
    return {false, payloadOf<std::string>(response)};
}

Answer inOneCall(const Bytes& data, const std::string& label) {
    return answerOf(callSync(TC_FUNCTION_decode_with_encoding, data, label));
}

// The blocks through one stream decoder, the last one flushing; the first error ends it.
Answer inBlocks(const std::vector<Bytes>& blocks, const std::string& label) {
    const Bytes made = callSync(TC_FUNCTION_create_stream_decoder, label);
    // A refused label leaves no handle to feed or free. Its error becomes the answer, so it can be
    // compared with that of the one-call decoding.
    if (made.at(0) == TC_ACTION_ERROR) return answerOf(made);
    const auto handle = payloadOf<std::uint64_t>(made);
    Answer joined;
    for (std::size_t i = 0; i < blocks.size() && !joined.failed; ++i) {
        // The last argument is true only for the final block and tells the decoder that no more
        // bytes follow. Until then a cut sequence may still be completed by the next block; with
        // two blocks the values are false, then true.
        const Answer part = answerOf(callSync(TC_FUNCTION_decode_stream_block, handle, blocks[i], i + 1 == blocks.size()));
        // An error replaces the text gathered so far, because decoding in one call answers with
        // the error text alone.
        if (part.failed) joined = part;
        else joined.text += part.text;
    }
    // Reached after an error too, since a failed decoder still holds its handle.
    callSync(TC_FUNCTION_free_stream_decoder, handle);
    return joined;
}

// The UTF-8 text in the named ICU charset.
Bytes encoded(const std::string& text, const char* charset) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out(text.size() * 4 + 16, '\0');
    const int32_t length = ucnv_convert(charset, "UTF-8", out.data(), int32_t(out.size()), text.data(), int32_t(text.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << charset << ": " << u_errorName(status);
    // Clamps a negative length to zero, so that the end iterator cannot lie before the beginning.
    return Bytes(out.begin(), out.begin() + std::max(length, 0));
}

// Lets a case put a byte order mark in front of encoded text.
Bytes operator+(Bytes front, const Bytes& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// The name becomes part of the googletest test name, so it has to be unique and made of letters,
// digits or underscores.
struct StreamCase {
    const char* name;
    std::string label;
    Bytes data;
};

std::vector<StreamCase> streamCases() {
    // In UTF-8 this mixes sequences of one, two, three and four bytes, 16 bytes in all, so the
    // cuts fall at each position inside them. In UTF-16 the emoji becomes a surrogate pair.
    const std::string han = u8(u8"a\u00E9\u4E2D\u6587\U0001F600\u0080b");
    const std::string japanese = u8(u8"a\u3042\u30A2\u6F22\uFF71b");
    // The Mark cases have bytes whose mark overrules the label, which must also work when the cut
    // separates the two bytes of the mark. The cases ending in an incomplete sequence show what
    // the final flush makes of the rest.
    std::vector<StreamCase> cases = {
        {"Utf8OfTheTable", "UTF-8", encoded(han, "UTF-8")},
        {"Utf8WithMark", "utf-8", Bytes{0xEF, 0xBB, 0xBF} + encoded(han, "UTF-8")},
        {"Utf16LeSurrogatePairs", "UTF-16LE", encoded(han, "UTF-16LE")},
        {"MarkChoosesUtf16Le", "windows-1252", Bytes{0xFF, 0xFE} + encoded(han, "UTF-16LE")},
        {"MarkChoosesUtf16Be", "utf-16le", Bytes{0xFE, 0xFF} + encoded(han, "UTF-16BE")},
        {"Gb18030FourByteSequences", "GB18030", encoded(han, "GB18030")},
        {"Gb18030Standard", "gb18030", encoded(han, "GB18030")},
        {"Big5", "Big5", encoded(u8(u8"a\u4E2D\u6587b"), "windows-950")},
        {"EucJp", "EUC-JP", encoded(japanese, "EUC-JP")},
        {"EucJpJis0212", "EUC-JP", Bytes{0x61, 0x8F, 0xB0, 0xA1, 0x62}},
        {"ShiftJis", "Windows-31J", encoded(japanese, "windows-31j")},
        {"Iso2022Jp", "ISO-2022-JP", encoded(u8(u8"a\u3042\u6F22b"), "ISO-2022-JP")},
        {"EucKr", "Windows-949", encoded(u8(u8"a\uAC00\uD55Cb"), "windows-949")},
        {"Hz", "HZ", Bytes{0x61, 0x7E, 0x7B, 0x30, 0x21, 0x7E, 0x7D, 0x62}},
        {"Utf8BrokenInTheMiddle", "utf-8", Bytes{0x61, 0xE4, 0xB8, 0x61, 0x62}},
        {"Utf8TableCutAtTheEnd", "UTF-8", Bytes{0x61, 0xF0, 0x9F, 0x98}},
        {"Utf16OddLastByte", "UTF-16LE", Bytes{0x61, 0x00, 0x3D, 0xD8, 0x62}},
        {"Gb18030CutAtTheEnd", "GB18030", Bytes{0xB0, 0xA1, 0x81, 0x30, 0x81}},
    };
    return cases;
}

class StreamDecoding : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamDecoding, EveryCutDecodesAsOneCall) {
    const StreamCase& c = GetParam();
    // The expected answer is computed, not written down: this test proves that both routes agree,
    // while the vector test below compares with fixed texts.
    const Answer whole = inOneCall(c.data, c.label);
    // Runs up to and including the size, so the first or the last block is empty once each. An
    // empty last block still has to flush what the decoder held back.
    for (std::size_t cut = 0; cut <= c.data.size(); ++cut) {
        const Bytes front(c.data.begin(), c.data.begin() + std::ptrdiff_t(cut)), back(c.data.begin() + std::ptrdiff_t(cut), c.data.end());
        EXPECT_EQ(inBlocks({front, back}, c.label), whole) << "cut after byte " << cut;
    }
    std::vector<Bytes> bytes;
    for (const std::uint8_t b : c.data) bytes.push_back({b});
    // The empty block carries the flush, so even the last real byte arrives without the decoder
    // knowing that it is the last.
    bytes.push_back({});
    EXPECT_EQ(inBlocks(bytes, c.label), whole) << "one byte at a time";
}

INSTANTIATE_TEST_SUITE_P(Texts, StreamDecoding, testing::ValuesIn(streamCases()),
                         [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(StreamDecodingVectors, EveryVectorCutInTwoAnswersAsOneCall) {
    // Empty data still gets one round, with two empty blocks, and must give the vector's empty
    // text.
    for (const text_codec::test::DecodeCase& c : text_codec::test::decodeCases())
        for (std::size_t cut = 0; cut <= c.data.size(); ++cut) {
            const Bytes front(c.data.begin(), c.data.begin() + std::ptrdiff_t(cut)), back(c.data.begin() + std::ptrdiff_t(cut), c.data.end());
            EXPECT_EQ(inBlocks({front, back}, c.label), (Answer{c.failed, c.text})) << c.label << " cut after byte " << cut;
        }
}

TEST(StreamDecoderHandles, UnknownFreedAndFailedHandlesAreRefused) {
    EXPECT_EQ(answerOf(callSync(TC_FUNCTION_decode_stream_block, std::uint64_t{0}, Bytes{0x61}, true)), (Answer{true, "Invalid decoder handle"}));
    EXPECT_EQ(answerOf(callSync(TC_FUNCTION_create_stream_decoder, std::string("UTF-32LE"))),
              (Answer{true, u8(u8"whatwg 不支持的编码: UTF-32LE")}));

    const auto handle = payloadOf<std::uint64_t>(callSync(TC_FUNCTION_create_stream_decoder, std::string("utf-8")));
    // C3 cannot be followed by 28 in UTF-8, so the error comes at once, although more blocks are
    // still announced.
    EXPECT_TRUE(answerOf(callSync(TC_FUNCTION_decode_stream_block, handle, Bytes{0xC3, 0x28, 0x61}, false)).failed);
    EXPECT_EQ(answerOf(callSync(TC_FUNCTION_decode_stream_block, handle, Bytes{0x61}, true)),
              (Answer{true, u8(u8"whatwg 解码失败，编码: utf-8")}))
        << "a failed decoder keeps failing";
    // Freeing changes the answer: the same call gave the decoding error before and must now say
    // that the handle is invalid.
    callSync(TC_FUNCTION_free_stream_decoder, handle);
    EXPECT_EQ(answerOf(callSync(TC_FUNCTION_decode_stream_block, handle, Bytes{0x61}, true)), (Answer{true, "Invalid decoder handle"}));
    EXPECT_THAT(callSync(TC_FUNCTION_free_stream_decoder, handle), testing::ElementsAre(0)) << "freeing twice does nothing";
}

}  // namespace
