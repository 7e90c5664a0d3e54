// Charset detection of texts this test encodes with ICU's converters.

#include "bridge_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>

namespace {

using text_codec::test::callSync;
using text_codec::test::payloadOf;
using text_codec::wire::Bytes;
using text_codec::wire::DetectionRecord;

// The UTF-8 text converted to the charset, repeated until it is a few kilobytes long.
Bytes encoded(const char8_t* utf8, const char* charset, int repeat = 40) {
    std::string text;
    for (int i = 0; i < repeat; ++i) text += reinterpret_cast<const char*>(utf8);
    // Four output bytes for each UTF-8 byte, plus a fixed margin. Should a charset still need
    // more, ucnv_convert sets an overflow status and the check below fails.
    std::string out(text.size() * 4 + 16, '\0');
    UErrorCode status = U_ZERO_ERROR;
    // ucnv_convert takes the target charset first and the source second, and returns the number of
    // bytes written.
    const int32_t length = ucnv_convert(charset, "UTF-8", out.data(), int32_t(out.size()), text.data(),
                                        int32_t(text.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << charset << ": " << u_errorName(status);
    // Only the converted bytes are kept; the rest of the buffer is zero padding that would mislead
    // the detector.
    return Bytes(out.begin(), out.begin() + length);
}

const char8_t* const kChinese = u8"我们今天去公园散步，天气很好，阳光明媚。这是一个关于中文字符编码检测的测试文本，"
                                u8"希望检测器能够正确识别。";
// Big5 has no codes for many simplified characters, so its case needs the text in traditional
// ones.
const char8_t* const kTraditional = u8"我們今天去公園散步，天氣很好，陽光明媚。這是一個關於中文字元編碼偵測的測試文字，"
                                    u8"希望偵測器能夠正確識別。";
const char8_t* const kJapanese = u8"今日はとても良い天気です。私たちは公園へ散歩に行きました。"
                                 u8"これは日本語の文字コード判定のためのテスト文章です。";
const char8_t* const kKorean = u8"오늘은 날씨가 매우 좋습니다. 우리는 공원에 산책을 갔습니다. "
                               u8"이것은 한국어 문자 인코딩 감지를 위한 시험 문장입니다. ";
const char8_t* const kRussian = u8"Сегодня очень хорошая погода. Мы пошли гулять в парк. "
                                u8"Это тестовый текст для проверки определения кодировки русского языка. ";

// A confidence of -1 and an empty language mean that the field is not compared; they are not
// expected values.
struct DetectionCase {
    Bytes data;
    std::string encoding;
    float confidence;  // -1: not checked
    std::string language;
};

// Expects a successful detection. The bridge call also prints a line to stdout, so the tests
// capture stdout around it.
DetectionRecord detected(const Bytes& data) {
    return payloadOf<DetectionRecord>(callSync(TC_FUNCTION_detect_encoding_only, data));
}

TEST(TextCodecDetection, NamesTheCharsetItsConfidenceAndLanguage) {
    // ICU's UTF-16LE converter writes no byte order mark, so FF FE is put in front by hand.
    Bytes utf16{0xFF, 0xFE};
    const Bytes body = encoded(kChinese, "UTF-16LE");
    utf16.insert(utf16.end(), body.begin(), body.end());
    // The expected name is the detector's own and may differ from the converter name: EUC-KR input
    // is reported as windows-949, and Shift_JIS as SHIFT_JIS.
    const DetectionCase cases[] = {
        {encoded(kChinese, "GB2312"), "GB2312", 1.0f, "Chinese"},
        {encoded(kTraditional, "Big5"), "Big5", -1, "Chinese"},
        {encoded(kJapanese, "Shift_JIS"), "SHIFT_JIS", -1, "Japanese"},
        {encoded(kKorean, "EUC-KR"), "windows-949", -1, "Korean"},
        {encoded(kRussian, "windows-1251"), "windows-1251", 1.0f, "Russian"},
        {encoded(kRussian, "IBM866"), "IBM866", 0.5f, "Russian"},
        {encoded(kRussian, "x-mac-cyrillic"), "x-mac-cyrillic", -1, "Russian"},
        {utf16, "UTF-16LE", -1, ""},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Keeps the printed line out of the test log. googletest allows one stdout capture at a
        // time, so each start needs its GetCapturedStdout before the next round.
        testing::internal::CaptureStdout();
        const DetectionRecord record = detected(c.data);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(record.encoding, c.encoding);
        if (c.confidence >= 0) {
            // Exact comparison works here because the checked values, 1.0 and 0.5, have exact
            // float representations.
            EXPECT_EQ(record.confidence, c.confidence);
        }
        EXPECT_GE(record.confidence, 0.0f);
        EXPECT_LE(record.confidence, 1.0f);
        if (!c.language.empty()) {
            EXPECT_EQ(record.language, c.language);
        }
    }
}

TEST(TextCodecDetection, PrintsTheRawResultAndRefusesWhatItCannotName) {
    testing::internal::CaptureStdout();
    detected(encoded(kChinese, "GB2312"));
    // The whole output is compared, final newline included, so any further printing to stdout
    // during the call would fail here. A confidence of 1.0 is printed as 1.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              reinterpret_cast<const char*>(
                  u8"uchardet 原始检测结果: encoding='GB2312', confidence=1, language='Chinese'\n"));

    // All 256 byte values three times over, 768 bytes that fit no charset. Empty input must give
    // the same error text.
    Bytes everyByte;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) everyByte.push_back(std::uint8_t(b));
    for (const Bytes& data : {everyByte, Bytes{}}) {
        testing::internal::CaptureStdout();
        const auto response = callSync(TC_FUNCTION_detect_encoding_only, data);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(payloadOf<std::string>(response, TC_ACTION_ERROR),
                  reinterpret_cast<const char*>(u8"无法检测到有效的字符编码"));
    }
}

// Text of `size` bytes: the charset's lines repeated (ASCII filler where the text is absent).
Bytes repeatedTo(const Bytes& lines, std::size_t size) {
    // Whole copies are appended until size is reached, then the surplus is cut: 10-byte lines and
    // a size of 25 give three copies, 30 bytes, shortened to 25. The cut may fall inside a
    // character. lines must not be empty, or the loop would not end.
    Bytes out;
    out.reserve(size + lines.size());
    while (out.size() < size) out.insert(out.end(), lines.begin(), lines.end());
    out.resize(size);
    return out;
}

TEST(TextCodecDetection, LargeFilesAreJudgedByTheirStartMiddleAndEnd) {
    const std::size_t mebibyte = 1024 * 1024;
    // Odd line lengths put the cuts of the sample inside characters.
    const Bytes chinese = encoded(u8"我们今天去公园散步，天气很好。\n这是一个测试文本，希望检测器能够正确识别。\n", "UTF-8", 7);
    const Bytes russian = encoded(kRussian, "windows-1251", 3);
    const Bytes ascii = encoded(u8"plain ASCII text of a log file, line after line\n", "US-ASCII", 1);
    // Takes head by value, so the caller's bytes stay as they were and the copy can grow in place.
    const auto joined = [](Bytes head, const Bytes& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Lengths are chosen against the middle. Half a MiB of ASCII plus 1.5 MiB of Chinese puts it
    // at 1 MiB; 2 or 4 more bytes at the end move it by 1 or 2, which covers the three byte
    // positions of a UTF-8 Chinese character and, with one shift, the two of GB2312. The last case
    // has 128 KiB of ASCII before 512 KiB of Russian and expects "ascii": at that size the later
    // text does not count.
    const struct {
        const char* name;
        Bytes data;
        std::string encoding;
    } cases[] = {
        {"UTF-8 Chinese, 3 MiB", repeatedTo(chinese, 3 * mebibyte + 7), "UTF-8"},
        {"GB2312 Chinese, 2 MiB", repeatedTo(encoded(kChinese, "GB2312"), 2 * mebibyte + 1), "GB2312"},
        {"ASCII, then Russian in the last 10 KiB", joined(repeatedTo(ascii, 2 * mebibyte), repeatedTo(russian, 10240)),
         "windows-1251"},
        {"ASCII, then Russian past the middle", joined(repeatedTo(ascii, mebibyte), repeatedTo(russian, mebibyte)),
         "windows-1251"},
        // The middle window starts inside the Chinese text, at each byte of a character in turn.
        {"ASCII, then UTF-8 Chinese from before the middle",
         joined(repeatedTo(ascii, mebibyte / 2), repeatedTo(chinese, 3 * mebibyte / 2)), "UTF-8"},
        {"ASCII, then UTF-8 Chinese from before the middle, 1 byte on",
         joined(repeatedTo(ascii, mebibyte / 2), repeatedTo(chinese, 3 * mebibyte / 2 + 2)), "UTF-8"},
        {"ASCII, then UTF-8 Chinese from before the middle, 2 bytes on",
         joined(repeatedTo(ascii, mebibyte / 2), repeatedTo(chinese, 3 * mebibyte / 2 + 4)), "UTF-8"},
        {"ASCII, then GB2312 Chinese from before the middle",
         joined(repeatedTo(ascii, mebibyte / 2), repeatedTo(encoded(kChinese, "GB2312"), 3 * mebibyte / 2)), "GB2312"},
        {"ASCII, then GB2312 Chinese from before the middle, 1 byte on",
         joined(repeatedTo(ascii, mebibyte / 2), repeatedTo(encoded(kChinese, "GB2312"), 3 * mebibyte / 2 + 2)),
         "GB2312"},
        {"ASCII, Russian only past the first 64 KiB of 1 MiB", joined(repeatedTo(ascii, 128 * 1024),
                                                                        repeatedTo(russian, 512 * 1024)),
         "ascii"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same encoding, so the trace carries the case's name instead.
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        const DetectionRecord record = detected(c.data);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(record.encoding, c.encoding);
    }
}

}  // namespace
