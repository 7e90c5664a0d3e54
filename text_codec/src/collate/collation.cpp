// Collators for sorting names and the two character-class tests, on ICU's collation and
// Unicode property data (compiled into ICU's data library: nothing is read from files).

#include "bridge/collator_registry.h"
#include "messages.h"
#include "operations.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <array>
#include <optional>
#include <memory>
#include <stdexcept>

namespace text_codec::operations {
namespace {

std::optional<UColAttributeValue> strengthNamed(const std::string& text) {
    std::string lowered;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(lowered);
    constexpr std::array<std::pair<const char*, UColAttributeValue>, 5> kStrengths{{
        {"primary", UCOL_PRIMARY},
        {"secondary", UCOL_SECONDARY},
        {"tertiary", UCOL_TERTIARY},
        {"quaternary", UCOL_QUATERNARY},
        {"identical", UCOL_IDENTICAL},
    }};
    for (const auto& [name, value] : kStrengths)
        if (lowered == name) return value;
    return std::nullopt;
}

// The frozen set behind one of the class tests, built once.
const icu::UnicodeSet& propertySet(const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto* set = new icu::UnicodeSet(icu::UnicodeString(pattern, -1, US_INV), status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("character set unavailable: ") + u_errorName(status));
    // A frozen set can no longer change, so several threads may query it at once without a lock.
    set->freeze();
    return *set;
}

const icu::UnicodeSet& letters() {
    // The static binds on the first call; if building the set throws, the next call tries again.
    static const icu::UnicodeSet& set = propertySet("[:Alphabetic:]");
    return set;
}

const icu::UnicodeSet& alphanumerics() {
    static const icu::UnicodeSet& set = propertySet("[[:Alphabetic:][:Nd:]]");
    return set;
}

bool isScalarValue(std::uint32_t codePoint) {
    // Surrogates are excluded: 0xD7FF and 0xE000 pass, 0xD800 to 0xDFFF do not, and 0x10FFFF is
    // the last value accepted.
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

}  // namespace

// A bad locale or strength is the caller's mistake and comes back as a failed Outcome; an ICU
// failure after that is thrown. The handle returned stays live until free_collator.
Outcome<std::uint64_t> create_collator(std::string locale, bool numeric, std::string strength,
                                       bool ignorePunctuation) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale parsed = icu::Locale::forLanguageTag(locale, status);
    if (U_FAILURE(status) || parsed.isBogus())
        return Outcome<std::uint64_t>::failure(
            messages::invalidLocale("\"" + locale + "\" is not a well-formed language tag (" + u_errorName(status) + ")"));
    const std::optional<UColAttributeValue> level = strengthNamed(strength);
    if (!level) return Outcome<std::uint64_t>::failure(messages::invalidStrength(strength));

    // The unique_ptr frees the collator if a later step fails. Each attribute is set only while
    // status is still good, so the first error is the one kept.
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(parsed, status));
    if (U_SUCCESS(status)) collator->setAttribute(UCOL_STRENGTH, *level, status);
    // With numeric on, digit runs compare by value, so "file2" sorts before "file10"; with it off,
    // "file10" comes first.
    if (U_SUCCESS(status)) collator->setAttribute(UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, status);
    if (U_SUCCESS(status))
        collator->setAttribute(UCOL_ALTERNATE_HANDLING, ignorePunctuation ? UCOL_SHIFTED : UCOL_NON_IGNORABLE, status);
    if (U_FAILURE(status) || !collator) throw std::runtime_error(std::string(messages::kCollatorFailed));
    // Attributes have to be set before this point, as the registry hands out const collators only.
    return bridge::registerCollator(bridge::SharedCollator(std::move(collator)));
}

Outcome<std::int32_t> compare_strings(std::uint64_t handle, std::string left, std::string right) {
    const bridge::SharedCollator collator = bridge::findCollator(handle);
    if (!collator) return Outcome<std::int32_t>::failure(std::string(messages::kInvalidHandle));
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = collator->compareUTF8(left, right, status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("comparison failed: ") + u_errorName(status));
    // The answer is -1, 0 or 1 for left before, equal to or after right.
    return std::int32_t(order);
}

// Comparing two keys byte by byte gives the same order as compare_strings, provided both came from
// collators with the same settings.
Outcome<wire::Bytes> collation_key(std::uint64_t handle, std::string text) {
    const bridge::SharedCollator collator = bridge::findCollator(handle);
    if (!collator) return Outcome<wire::Bytes>::failure(std::string(messages::kInvalidHandle));
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    wire::Bytes key(64);
    // The length ICU gives counts the key's closing zero byte, which is left out.
    for (std::int32_t length = 0;;) {
        // ICU returns the full length needed even when the buffer is too small. A key of 100 bytes
        // does not fit the first 64, so the buffer grows to 100 and the second pass returns 99.
        length = collator->getSortKey(unicode, key.data(), std::int32_t(key.size()));
        if (length <= 0) throw std::runtime_error("sort key failed");
        if (std::size_t(length) <= key.size()) {
            key.resize(std::size_t(length) - 1);
            return key;
        }
        key.resize(std::size_t(length));
    }
}

Outcome<wire::Nothing> free_collator(std::uint64_t handle) {
    // Freeing an unknown or already freed handle still answers success.
    bridge::releaseCollator(handle);
    return wire::Nothing{};
}

Outcome<bool> is_digit(std::uint32_t codePoint) {
    if (!isScalarValue(codePoint)) return Outcome<bool>::failure(std::string(messages::kInvalidCodePoint));
    return bool(alphanumerics().contains(UChar32(codePoint)));
}

Outcome<bool> is_letter(std::uint32_t codePoint) {
    // A value outside the valid range, such as 0xD800, is an error rather than a plain false.
    if (!isScalarValue(codePoint)) return Outcome<bool>::failure(std::string(messages::kInvalidCodePoint));
    return bool(letters().contains(UChar32(codePoint)));
}

}  // namespace text_codec::operations
