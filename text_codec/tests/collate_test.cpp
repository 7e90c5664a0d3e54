// Collators made, used and freed through the bridge, and the two character-class tests.

#include "bridge_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using text_codec::test::callSync;
using text_codec::test::payloadOf;

// Asks the bridge for a new collator and returns its handle, which the test must later give to
// TC_FUNCTION_free_collator. The tests vary numeric and strength; the last argument stays true.
std::uint64_t makeCollator(const std::string& locale, bool numeric = true, const std::string& strength = "primary") {
    return payloadOf<std::uint64_t>(callSync(TC_FUNCTION_create_collator, locale, numeric, strength, true));
}

// Reads the answer as an error text, so it fits only arguments the bridge must refuse.
std::string collatorError(const std::string& locale, const std::string& strength) {
    return payloadOf<std::string>(callSync(TC_FUNCTION_create_collator, locale, true, strength, true), TC_ACTION_ERROR);
}

std::int32_t compare(std::uint64_t handle, const std::string& left, const std::string& right) {
    return payloadOf<std::int32_t>(callSync(TC_FUNCTION_compare_strings, handle, left, right));
}

TEST(TextCodecCollation, OrdersNamesAsAReaderExpects) {
    const std::uint64_t en = makeCollator("en", true, "Primary");
    EXPECT_EQ(compare(en, "apple", "Apple"), 0);
    // With numeric on, digit runs compare as numbers, 2 before 10. The plain collator below goes
    // digit by digit, so '1' sorts before '2' and file10 comes first.
    EXPECT_EQ(compare(en, "file2", "file10"), -1);
    EXPECT_EQ(compare(en, "a b", "ab"), 0);
    EXPECT_EQ(compare(en, "b", "a"), 1);
    // A u8 literal is const char8_t* in C++20 and does not convert to std::string, hence the cast.
    // Primary strength ignores the accent as it ignores the case of apple and Apple.
    EXPECT_EQ(compare(en, reinterpret_cast<const char*>(u8"é"), "e"), 0);
    const std::uint64_t plain = makeCollator("en", false);
    EXPECT_EQ(compare(plain, "file10", "file2"), -1);
    EXPECT_NE(en, plain);
    callSync(TC_FUNCTION_free_collator, en);
    callSync(TC_FUNCTION_free_collator, plain);
}

text_codec::test::Bytes sortKey(std::uint64_t handle, const std::string& text) {
    return payloadOf<text_codec::test::Bytes>(callSync(TC_FUNCTION_collation_key, handle, text));
}

// A sort compares keys where it compared names: every pair must order alike, for names equal to
// the collator, numbers, accents, ideographs and a name whose key outgrows the first buffer.
TEST(TextCodecCollation, SortKeysOrderAsTheCollatorCompares) {
    const std::uint64_t en = makeCollator("en");
    // The two long names differ only in their last digit, so a key cut short would make them equal
    // while compare still tells them apart.
    const std::vector<std::string> names = {
        "apple", "Apple", "a b", "ab", "file2", "file10", "b", "", reinterpret_cast<const char*>(u8"é"), "e",
        reinterpret_cast<const char*>(u8"中文"), "#note", std::string(200, 'z') + "1", std::string(200, 'z') + "2"};
    for (const std::string& left : names) {
        const text_codec::test::Bytes leftKey = sortKey(en, left);
        for (const std::string& right : names) {
            const text_codec::test::Bytes rightKey = sortKey(en, right);
            // Byte-wise order of the two keys, folded to the -1, 0 and 1 that compare answers.
            const int keyOrder = leftKey < rightKey ? -1 : (rightKey < leftKey ? 1 : 0);
            EXPECT_EQ(keyOrder, compare(en, left, right)) << left << " / " << right;
        }
    }
    callSync(TC_FUNCTION_free_collator, en);
}

TEST(TextCodecCollation, RefusesBadLocalesStrengthsAndHandles) {
    EXPECT_EQ(collatorError("en", "fast"), "Invalid strength value: fast");
    EXPECT_EQ(collatorError("e n", "primary").rfind("Invalid locale: ", 0), 0u);
    EXPECT_EQ(collatorError("e n", "fast").rfind("Invalid locale: ", 0), 0u) << "the locale is checked first";

    const std::uint64_t freed = makeCollator("en");
    // A lone zero byte is the leading action byte with no payload behind it.
    EXPECT_EQ(callSync(TC_FUNCTION_free_collator, freed), text_codec::test::Bytes{0});
    // Zero, a handle valid until the free above, and an arbitrary number must be refused alike.
    for (const std::uint64_t handle : {std::uint64_t{0}, freed, std::uint64_t{0xDEADBEEF}}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(payloadOf<std::string>(callSync(TC_FUNCTION_compare_strings, handle, std::string("a"), std::string("b")),
                                         TC_ACTION_ERROR),
                  "Invalid collator handle");
        EXPECT_EQ(payloadOf<std::string>(callSync(TC_FUNCTION_collation_key, handle, std::string("a")), TC_ACTION_ERROR),
                  "Invalid collator handle");
        EXPECT_EQ(callSync(TC_FUNCTION_free_collator, handle), text_codec::test::Bytes{0}) << "freeing does nothing";
    }
}

struct ClassCase {
    std::uint32_t codePoint;
    bool digit, letter;
};

TEST(TextCodecCharacterClasses, FollowUnicodeProperties) {
    // The two classes overlap: 'a' and the Roman numeral U+2160 are expected in both, the
    // superscript two U+00B2 in neither, and '7' and the Arabic-Indic digit U+0663 only among the
    // digits.
    for (const ClassCase& c : {ClassCase{0x0663, true, false}, ClassCase{'a', true, true}, ClassCase{'7', true, false},
                               ClassCase{0x00B2, false, false}, ClassCase{0x2160, true, true}}) {
        SCOPED_TRACE(c.codePoint);
        EXPECT_EQ(payloadOf<bool>(callSync(TC_FUNCTION_is_digit, c.codePoint)), c.digit);
        EXPECT_EQ(payloadOf<bool>(callSync(TC_FUNCTION_is_letter, c.codePoint)), c.letter);
    }
    // U+D800 is the first surrogate and 0x110000 is one past the last code point, 0x10FFFF. Both
    // must give an error, not false.
    for (const std::uint32_t invalid : {0xD800u, 0x110000u}) {
        for (const std::int32_t function : {TC_FUNCTION_is_digit, TC_FUNCTION_is_letter}) {
            EXPECT_EQ(payloadOf<std::string>(callSync(function, invalid), TC_ACTION_ERROR), "Invalid Unicode code point");
        }
    }
}

}  // namespace
