// Base64, splitters, padding, rectangles and the other small text helpers.

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/path_text.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/release_helpers.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwgenericsfunction/time_stamp.h"
#include "IwProcess/iwgenericsfunction/wait.h"
#include "fake_note_clock.h"
#include "local_time_zone.h"
#include "log_capture/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

namespace notecore {
namespace {

using Pieces = std::vector<std::string>;
using TextPairs = std::vector<std::pair<std::string, std::string>>;

TEST(Base64, EncodesTheStandardVectorsAndUtf8) {
    const Base64Decoder codec;
    // The lengths from 0 to 6 go through each padding case: "f" needs two signs, "fo" one and
    // "foo" none. The last text has characters of two and three bytes.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"Notizen ü 笔记", "Tm90aXplbiDDvCDnrJTorrA="},
    };
    for (const auto& [text, encoded] : vectors) {
        EXPECT_EQ(base64Encode(codec, text), encoded) << text;
        // The empty text does not survive the round trip, because decoding "" gives "none".
        if (!text.empty()) {
            EXPECT_EQ(base64Decode(codec, encoded), text) << encoded;
        }
    }
}

TEST(Base64, DecodesEdgeInputs) {
    const Base64Decoder codec;
    EXPECT_EQ(base64Decode(codec, ""), "none");
    EXPECT_EQ(base64Decode(codec, "=="), "");
    // Four characters make three bytes, "foo"; the fifth has no partner to form a byte with and
    // comes out as it is.
    EXPECT_EQ(base64Decode(codec, "Zm9vY"), "fooY") << "a single leftover character is copied";
    // A stands for the value 0 in Base64, so both texts must decode to the same bytes.
    EXPECT_EQ(base64Decode(codec, "Z!9v"), base64Decode(codec, "ZA9v")) << "outside the alphabet counts as 0";
}

// The two splitters differ. splitString takes each character of the delimiter text as a delimiter,
// keeps empty pieces at the front and in the middle, and drops one at the end. splitByString also
// removes the "<" of file items. An empty delimiter gives no pieces in either.
TEST(Splitters, SplitAsTheFilesNeed) {
    EXPECT_EQ(splitString("a,b,,c", ","), (Pieces{"a", "b", "", "c"}));
    EXPECT_EQ(splitString(",a", ","), (Pieces{"", "a"}));
    EXPECT_EQ(splitString("a,b,", ","), (Pieces{"a", "b"}));
    EXPECT_EQ(splitString("", ","), Pieces{});
    EXPECT_EQ(splitString("a,b", ""), Pieces{});
    EXPECT_EQ(splitString("a;b,c", ",;"), (Pieces{"a", "b", "c"}));

    EXPECT_EQ(splitByString("<A:1><B:2>", ">"), (Pieces{"A:1", "B:2"}));
    // The last item counts even when its closing ">" is missing.
    EXPECT_EQ(splitByString("<A:1><B:2", ">"), (Pieces{"A:1", "B:2"}));
    EXPECT_EQ(splitByString("<>", ">"), Pieces{""});
    EXPECT_EQ(splitByString("<A>", ""), Pieces{});
}

TEST(Splitters, KeyAndValueSplitAtTheFirstDelimiter) {
    // The splitters write to an index and do not grow the vector, so the slots must exist
    // beforehand.
    TextPairs pairs(3);
    splitKeyValueText("TITLERECT:1,2,3,4", ":", 0, pairs);
    splitKeyValueText("A:B:C", ":", 1, pairs);
    // Without a delimiter the whole text becomes both key and value.
    splitKeyValueText("AB", ":", 2, pairs);
    EXPECT_EQ(pairs, (TextPairs{{"TITLERECT", "1,2,3,4"}, {"A", "B:C"}, {"AB", "AB"}}));

    std::vector<std::pair<std::string, int>> offsets(2);
    splitKeyValue("PAGE1:123", ":", 0, offsets);
    // The integer form turns a value that is no number into 0.
    splitKeyValue("DIRTY:x", ":", 1, offsets);
    EXPECT_EQ(offsets, (std::vector<std::pair<std::string, int>>{{"PAGE1", 123}, {"DIRTY", 0}}));
}

TEST(Splitters, IndexOutsideThePairsWritesNothing) {
    iw::test::LogCapture log;
    // Index 1 is just past the single pair here, and index 0 is already outside the empty vector
    // below; each call logs one error.
    TextPairs pairs(1, {"kept", "kept"});
    std::vector<std::pair<std::string, int>> offsets;
    splitKeyValueText("A:1", ":", 1, pairs);
    splitKeyValue("A:1", ":", 0, offsets);
    EXPECT_EQ(pairs, (TextPairs{{"kept", "kept"}}));
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(log.messages(google::GLOG_ERROR).size(), 2u);
}

TEST(TextTests, PrefixSuffixAndLookups) {
    EXPECT_TRUE(startsWith("PAGE12", "PAGE"));
    // An empty prefix or suffix does not match, unlike in std::string::starts_with.
    EXPECT_FALSE(startsWith("PAGE12", ""));
    EXPECT_FALSE(startsWith("", "P"));
    EXPECT_FALSE(startsWith("PA", "PAGE"));
    // "ab" also stands at the front, so a search that stopped at its first occurrence would give
    // the wrong answer.
    EXPECT_TRUE(endsWith("abab", "ab"));
    EXPECT_FALSE(endsWith("abab", ""));
    EXPECT_FALSE(endsWith("b", "ab"));

    // With duplicates the first index is returned.
    EXPECT_EQ(indexOfInt({4, 5, 5}, 5), 1);
    EXPECT_EQ(indexOfInt({}, 5), -1);
    EXPECT_EQ(indexOfString({"a", "b"}, "b"), 1);
    EXPECT_EQ(indexOfString({"a", "b"}, "c"), -1);
}

TEST(NumberText, PadsToFourCharacters) {
    EXPECT_EQ(intToPaddedString(7, NegativeNumber::Keep), "0007");
    EXPECT_EQ(intToPaddedString(12345, NegativeNumber::Keep), "12345");
    // The zeros go in front of the whole text, sign included: "-5" has two characters and gets two
    // zeros.
    EXPECT_EQ(intToPaddedString(-5, NegativeNumber::Keep), "00-5");
    EXPECT_EQ(intToPaddedString(-5, NegativeNumber::ClampToZero), "0000");
    EXPECT_EQ(numberTextToPaddedString("3", NegativeNumber::Keep), "0003");
    EXPECT_EQ(numberTextToPaddedString("-2", NegativeNumber::ClampToZero), "0000");
    EXPECT_EQ(numberTextToPaddedString("-2", NegativeNumber::Keep), "00-2");
    EXPECT_STREQ(boolToText(true), "true");
    EXPECT_STREQ(boolToText(false), "false");
}

TEST(NumberText, LeadingIntegers) {
    EXPECT_EQ(parseLeadingInt(" -12x"), -12);
    EXPECT_EQ(parseLeadingInt("+7"), 7);
    // No number at the start and a number beyond 32 bits both give nullopt, while leading spaces
    // and trailing text are accepted.
    EXPECT_EQ(parseLeadingInt("x1"), std::nullopt);
    EXPECT_EQ(parseLeadingInt("99999999999"), std::nullopt);
    EXPECT_EQ(leadingIntOrZero(""), 0);
}

// The record readers' two integer rules against their references: a stream's formatted input,
// and strtol's value cut to 32 bits.
TEST(NumberText, IntegersReadAsTheStreamAndStrtolRead) {
    // The texts lie on both sides of the limits: the int32 bounds and one beyond each, 4294967296
    // as 2^32, and a number too large even for 64 bits.
    const std::string texts[] = {"",           " ",          "0",           "1751059",     "007",
                                 "+5",         "-5",         " \t\n42x",   "- 5",         "+-5",
                                 "x1",         "2147483647", "2147483648",  "-2147483648", "-2147483649",
                                 "999999999",  "1000000000", "99999999999", "4294967296",  "-0",
                                 "12 34",      "0x10",       "\v\f\r-3",    "99999999999999999999"};
    for (const std::string& text : texts) {
        std::istringstream stream(text);
        std::int32_t streamed = 0;
        stream >> streamed;
        // On overflow the stream stores the nearest limit and sets its fail flag, so the flag
        // decides: "2147483648" must read as 0, not as 2147483647.
        EXPECT_EQ(streamInt32(text), stream.fail() ? 0 : streamed) << '"' << text << '"';
        // Only the low 32 bits stay: 2147483648 becomes -2147483648 and 4294967296 becomes 0.
        const auto cut = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::strtol(text.c_str(), nullptr, 10)));
        EXPECT_EQ(atoiLike(text), cut) << '"' << text << '"';
        // A footer value outside the int32 range names no block instead of wrapping to one.
        const long wide = std::strtol(text.c_str(), nullptr, 10);
        const bool fits = wide >= INT32_MIN && wide <= INT32_MAX;
        // For "4294967296" the cut value would be 0, the same as for an empty text; the footer
        // reader must return kOutOfRangeFooterValue instead.
        EXPECT_EQ(footerItemValue(text), fits ? cut : kOutOfRangeFooterValue) << '"' << text << '"';
    }
}

TEST(RectText, WritesAndReadsRectangles) {
    EXPECT_EQ(rectToText(1, 2, 3, 4), "1,2,3,4");
    EXPECT_EQ(rectToText(-1, 0, 30, 40), "-1,0,30,40");
    EXPECT_EQ(textToRect("1,2,3,4"), (Rect{1, 2, 3, 4}));
    // Pieces after the fourth are ignored, and a piece that is no number counts as 0 without
    // moving the others.
    EXPECT_EQ(textToRect("1,2,3,4,9"), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(textToRect("5,6"), (Rect{5, 6, 0, 0})) << "missing pieces are 0";
    EXPECT_EQ(textToRect("a,2,b,4"), (Rect{0, 2, 0, 4}));
    EXPECT_EQ(textToRect(""), Rect{});
}

TEST(PathText, ImageExtension) {
    EXPECT_EQ(imageExtensionOfPath("a/b.jpg"), ".jpg");
    // The dot belongs to the folder name, so the path has no extension and gets the default .png.
    // A backslash separates folders just as a slash does.
    EXPECT_EQ(imageExtensionOfPath("a.d/b"), ".png");
    EXPECT_EQ(imageExtensionOfPath("a.d\\b"), ".png");
    EXPECT_EQ(imageExtensionOfPath(""), ".png");
}

TEST(SmallHelpers, SwapFreeAndWait) {
    int width = 1404, height = 1872;
    swapInts(width, height);
    EXPECT_EQ(width, 1872);
    EXPECT_EQ(height, 1404);

    char* first = static_cast<char*>(std::malloc(4));
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(4));
    int* none = nullptr;
    // The helpers take the address of each pointer so that they can set it to null, and they
    // accept pointers that are null already.
    freeAndNull2(&first, &none);
    freeBufferAndNull(&buffer);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(buffer, nullptr);
    freeAndNull4(&first, &none, &buffer, &first);  // all null: nothing is released twice

    // The fake clock must be in place before sleepIfSet is called: the wait then moves this clock
    // by exactly 5 ms, which a real clock could not promise.
    test::FakeNoteClock clock;
    const WallTime start = clock.now();
    sleepIfSet(false);
    EXPECT_EQ(clock.now(), start);
    sleepIfSet(true);
    EXPECT_EQ(clock.now() - start, std::chrono::milliseconds(5));
}

TEST(TimeStamp, LocalTimeWithMilliseconds) {
    // The zone has to be set before the line below, which converts local fields to a time point.
    // The 42117 microseconds appear as 042 at the end of the stamp.
    const test::LocalTimeZone zone("Asia/Shanghai");
    test::FakeNoteClock clock(test::localWallTime(2026, 3, 15, 9, 30, 7, 42117));
    EXPECT_EQ(timeStampMillis(), "20260315093007042");
}

}  // namespace
}  // namespace notecore
