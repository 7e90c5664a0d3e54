/*
 * Orders keywords for display, with Chinese text sorted by the first letters of its pinyin.
 * compareKeyword() first puts texts that start with a character from engReg() or specialReg()
 * ahead of the rest, then compares the lower-cased shortPinyin() keys within a group.
 */
#include "plugin_note/activity/utils/sort_utils.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <memory>

namespace iw::plugin_note::sort_utils {
namespace {

// Made once per thread: making a transliterator parses its rules.
icu::Transliterator* hanToLatin() {
    thread_local std::unique_ptr<icu::Transliterator> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> transliterator(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        // A failed creation leaves null for the life of the thread, and shortPinyin() then keeps
        // the characters as they are.
        if (U_FAILURE(status)) transliterator.reset();
        return transliterator;
    }();
    return made.get();
}

bool isHan(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(UChar32(c), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

}  // namespace

const QRegularExpression& engReg() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-zA-z].*$"));
    return pattern;
}

const QRegularExpression& specialReg() {
    static const QRegularExpression pattern(QStringLiteral(
        "^[`~!@#$%\\^&*()+=|{}':;,\\[\\]\\\\.<>/?\\x{FF01}\\x{FF08}\\x{FF09}\\x{FF1B}\\x{FF1A}\\x{FF0C}\\x{FF1F}"
        "\\x{FFE5}\\x{2026}\\x{2014}\\x{3010}\\x{3011}\\x{2018}\\x{2019}\\x{201C}\\x{201D}\\x{3002}\\x{3001}].*$"));
    return pattern;
}

// The whole text: "$" alone would also accept a text ending in a line break.
bool matchesWhole(const QRegularExpression& pattern, const QString& text) {
    // For "ab" plus a line break the match captures 2 of 3 characters, so the result is false.
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && match.capturedLength() == text.size();
}

bool isLeading(const QString& text) { return matchesWhole(engReg(), text) || matchesWhole(specialReg(), text); }

// Replaces each Han character by the first letter of its reading and keeps other characters, so
// "中文a" gives "zwa".
QString shortPinyin(const QString& text) {
    QString result;
    // Going through UCS-4 keeps characters outside the basic plane whole instead of splitting
    // their surrogate pairs.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        icu::Transliterator* transliterator = hanToLatin();
        if (!transliterator || !isHan(c)) {
            result += character;
            continue;
        }
        icu::UnicodeString reading{UChar32(c)};
        transliterator->transliterate(reading);
        // The ICU buffer need not end in a null, so its length is passed along.
        const QString latin = QString::fromUtf16(reinterpret_cast<const char16_t*>(reading.getBuffer()), reading.length());
        result += latin.isEmpty() ? character : latin.left(1);
    }
    return result;
}

// Zero means equal keys, not equal texts: "中" and "钟" both give "z". An empty text matches neither
// pattern, so it falls in the second group and comes first there.
int compareKeyword(const QString& a, const QString& b) {
    const bool ga = isLeading(a);
    const bool gb = isLeading(b);
    if (ga != gb) return ga ? -1 : 1;
    const QString sa = shortPinyin(a).toLower();
    const QString sb = shortPinyin(b).toLower();
    return sa < sb ? -1 : (sb < sa ? 1 : 0);
}

}  // namespace iw::plugin_note::sort_utils
