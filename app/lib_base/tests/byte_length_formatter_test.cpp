// Cutting names to a byte limit, the trailing-surrogate clean-up and the log form of texts.

#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/util.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace iw::ui {
namespace {

// Three bytes in UTF-8 and one UTF-16 unit, so 50 of them fill 150 bytes exactly.
const QString kCjk = QStringLiteral("中");
const QString kEmoji = QStringLiteral("😀");  // one surrogate pair
// The two halves of the emoji above. Each is a broken character when it stands alone.
const QChar kHigh(char16_t(0xD83D));
const QChar kLow(char16_t(0xDE00));

// An edit as typing leaves it: the selection is empty and the caret stands after the last unit.
TextEditValue typed(const QString& text) { return {text, text.size(), text.size()}; }

TEST(ByteLengthFormatter, CutsEditsThatDoNotFitAndKeepsThoseThatDo) {
    const ByteLengthFormatter utf8(150);
    // The suffix is counted against the limit: 150 less the 4 bytes of .pdf leaves 146 for the
    // name.
    const ByteLengthFormatter withPdf(150, QStringLiteral(".pdf"));
    const ByteLengthFormatter units(150, {}, ByteMeasure::Utf16Units);
    // The suffix takes 7 of only 4 bytes, so not even one letter has room.
    const ByteLengthFormatter longSuffix(4, QStringLiteral(".backup"));
    // The emoji row shows why cut texts are cleaned: after 147 letters, half an emoji counts 3
    // bytes and would fit the 150 exactly, so it has to be dropped afterwards. With 5 units, two
    // emoji take 4 and the fifth unit would be half of the third.
    const struct {
        const char* name;
        // A reference, so rows can share the formatters above. The formatter created inside a row
        // lives as long as the array, because brace initialisation extends a temporary bound to a
        // reference member.
        const ByteLengthFormatter& formatter;
        TextEditValue edit;
        TextEditValue expected;
    } rows[] = {
        {"50 CJK characters fit, selection kept", utf8, {kCjk.repeated(50), 3, 7}, {kCjk.repeated(50), 3, 7}},
        {"a 51st CJK character is cut", utf8, typed(kCjk.repeated(51)), typed(kCjk.repeated(50))},
        {"a cut in the middle puts the caret at the end", utf8, {kCjk.repeated(51), 10, 10}, typed(kCjk.repeated(50))},
        {"146 bytes fit beside .pdf", withPdf, typed(QString(146, u'a')), typed(QString(146, u'a'))},
        {"147 bytes beside .pdf are cut to 146", withPdf, typed(QString(147, u'a')), typed(QString(146, u'a'))},
        {"an emoji that does not fit whole leaves no half", utf8, typed(QString(147, u'a') + kEmoji), typed(QString(147, u'a'))},
        {"75 emoji fit 150 code units", units, typed(kEmoji.repeated(75)), typed(kEmoji.repeated(75))},
        {"a 76th emoji is cut", units, typed(kEmoji.repeated(76)), typed(kEmoji.repeated(75))},
        {"an odd unit limit drops the split pair", ByteLengthFormatter(5, {}, ByteMeasure::Utf16Units),
         typed(kEmoji.repeated(3)), typed(kEmoji.repeated(2))},
        {"a suffix longer than the limit leaves nothing", longSuffix, typed(QStringLiteral("a")), typed(QString())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TextEditValue result = row.formatter.formatEditUpdate(typed(QString()), row.edit);
        EXPECT_EQ(result.text, row.expected.text);
        EXPECT_EQ(result.selectionStart, row.expected.selectionStart);
        EXPECT_EQ(result.selectionEnd, row.expected.selectionEnd);
    }
}

TEST(ByteLengthFormatter, MeasuresByCodePointWithThreeBytesForALoneSurrogate) {
    // Only a high half directly followed by a low one is a pair. In the mixed row the first high
    // half is followed by another high one, and the last low half comes after a finished pair, so
    // both stand alone and count 3 bytes each, 13 in total.
    const struct {
        const char* name;
        QString text;
        qsizetype utf8;
        qsizetype units;
    } rows[] = {
        {"empty", QString(), 0, 0},
        {"ASCII", QStringLiteral("ab"), 2, 2},
        {"two-byte", QStringLiteral("é"), 2, 1},
        {"three-byte", kCjk, 3, 1},
        {"pair", kEmoji, 4, 2},
        {"lone high", QString(kHigh), 3, 1},
        {"lone low", QString(kLow), 3, 1},
        {"low before high", QString(kLow) + kHigh, 6, 2},
        {"mixed", QStringLiteral("a") + kHigh + kEmoji + kLow + QStringLiteral("é"), 1 + 3 + 4 + 3 + 2, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ByteLengthFormatter::measure(row.text, ByteMeasure::Utf8Bytes), row.utf8);
        EXPECT_EQ(ByteLengthFormatter::measure(row.text, ByteMeasure::Utf16Units), row.units);
    }
}

// The plain reference: walk the code points.
qsizetype utf8ByCodePoint(const QString& text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // The bound is checked before the next unit is read, so a high half at the very end counts
        // as alone.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            // Steps over the low half, which is already part of the 4 bytes.
            ++i;
        } else {
            // A lone half counts 3 bytes, like any other unit from 0x800 up; 0x80 to 0x7FF takes 2
            // and ASCII 1.
            bytes += unit.isSurrogate() || unit.unicode() >= 0x800 ? 3 : unit.unicode() >= 0x80 ? 2 : 1;
        }
    }
    return bytes;
}

TEST(ByteLengthFormatter, MeasuresLongMixedTextsLikeTheCodePointWalk) {
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("é"), kCjk, kEmoji, QString(kHigh), QString(kLow)};
    QString text;
    // A fixed start value gives the same text in every run, so a failure can be repeated.
    std::uint32_t state = 7;
    while (text.size() < 80000) {
        state = state * 1664525u + 1013904223u;
        // Uses the top eight bits, as the low bits of this kind of generator repeat after short
        // periods.
        text += pieces[(state >> 24) % std::size(pieces)];
    }
    // A start of the text may end between the halves of a pair; both sides then have to count the
    // remaining half as 3 bytes.
    for (const qsizetype length : {qsizetype(9), qsizetype(17), qsizetype(32768), qsizetype(32770), text.size()}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(ByteLengthFormatter::measure(text.left(length), ByteMeasure::Utf8Bytes), utf8ByCodePoint(text.left(length)));
    }
}

// The cut must equal the plain downward search: the longest start (in code units) whose
// measure fits, then cleaned of a split pair.
QString cutByDownwardSearch(const QString& text, qsizetype limit) {
    // Goes from the longest start down, so the first that fits is the longest. For "a" plus an
    // emoji and limit 4, the whole text takes 5 bytes; without the last unit it takes 1 + 3 and
    // fits, and cleaning then leaves "a".
    for (qsizetype n = text.size(); n >= 1; --n) {
        const QString start = text.left(n);
        if (ByteLengthFormatter::measure(start, ByteMeasure::Utf8Bytes) <= limit)
            return ByteLengthFormatter::cleanTrailingChars(start);
    }
    // Reached when the text is empty or not even its first unit fits.
    return QString();
}

TEST(ByteLengthFormatter, TheOnePassCutEqualsTheDownwardSearch) {
    // Covers characters of one to four bytes, broken halves around a real pair, and pairs alone.
    const QString samples[] = {
        QStringLiteral("ab") + kEmoji + QStringLiteral("é中") + kEmoji + QStringLiteral("z"),
        QString(kHigh) + kHigh + kLow + QStringLiteral("x") + kLow + kLow,
        kEmoji.repeated(4),
    };
    for (const QString& text : samples) {
        const qsizetype full = ByteLengthFormatter::measure(text, ByteMeasure::Utf8Bytes);
        // Stops below the full size, so every limit forces a cut; at 0 nothing may remain.
        for (qsizetype limit = 0; limit < full; ++limit) {
            SCOPED_TRACE(limit);
            const TextEditValue cut = ByteLengthFormatter(limit).formatEditUpdate({}, typed(text));
            EXPECT_EQ(cut.text, cutByDownwardSearch(text, limit));
        }
    }
}

TEST(ByteLengthFormatter, CleanTrailingCharsDropsOnlyABrokenSurrogateAtTheEnd) {
    // At most one unit is removed: of two high halves only the last goes, even though the result
    // still ends in a broken one.
    const struct {
        const char* name;
        QString text;
        QString expected;
    } rows[] = {
        {"empty", QString(), QString()},
        {"plain", QStringLiteral("ab"), QStringLiteral("ab")},
        {"full pair kept", QStringLiteral("a") + kEmoji, QStringLiteral("a") + kEmoji},
        {"lone high dropped", QStringLiteral("a") + kHigh, QStringLiteral("a")},
        {"lone low dropped", QStringLiteral("a") + kLow, QStringLiteral("a")},
        {"only a low", QString(kLow), QString()},
        {"one unit at most", QString(kHigh) + kHigh, QString(kHigh)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ByteLengthFormatter::cleanTrailingChars(row.text), row.expected);
    }
}

TEST(ByteLengthFormatter, ALineEditKeepsFiftyOfFiftyOneTypedCjkCharactersWithTheCaretAtTheEnd) {
    QLineEdit field;
    attachByteLengthFormatter(&field, ByteLengthFormatter(150));
    // QTest::keyClicks maps only ASCII to keys; this types the same key events with CJK text.
    for (int key = 0; key < 51; ++key) QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, kCjk, Qt::NoModifier);
    // The 51st character would bring the text to 153 bytes and is cut.
    EXPECT_EQ(field.text(), kCjk.repeated(50));
    EXPECT_EQ(field.cursorPosition(), 50);

    // Typing in the middle makes the text too long again. As all characters are alike, only the
    // caret shows the cut: it moves from 10 to 50.
    field.setCursorPosition(10);
    QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, kCjk, Qt::NoModifier);
    EXPECT_EQ(field.text(), kCjk.repeated(50));
    EXPECT_EQ(field.cursorPosition(), 50) << "after a cut the caret stands at the end";
}

TEST(TruncateContent, ShortensLongTextsForLogLines) {
    // Eleven units are one too many: ten are kept and the dots come on top, whereas the ten units
    // in the next check stay whole.
    EXPECT_EQ(util::truncateContent(QStringLiteral("abcdefghijk")), QStringLiteral("abcdefghij..."));
    EXPECT_EQ(util::truncateContent(QStringLiteral("abcdefghij")), QStringLiteral("abcdefghij"));
    EXPECT_EQ(util::truncateContent(QString()), QString());
    // QString treats a null and an empty string as equal, so this holds whichever of them is
    // returned.
    EXPECT_EQ(util::truncateContent(QStringLiteral("")), QString());
}

}  // namespace
}  // namespace iw::ui
