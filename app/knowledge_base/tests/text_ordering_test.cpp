// Reading order of recognised text over synthetic corner points, and the joined text.

#include "knowledge_base/module/image_scan/recognition_script.h"
#include "knowledge_base/module/image_scan/text_ordering.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace iw::knowledge_base {
namespace {

// Four corners of a w x h box centred on (cx, cy), its first edge along (dx, dy).
std::vector<QPoint> corners(double cx, double cy, double dx = 1, double dy = 0, double w = 20, double h = 10) {
    // The direction is scaled to length 1, so callers may pass any vector except (0, 0), which
    // would divide by zero.
    const double length = std::hypot(dx, dy);
    const QPointF along(dx / length * w / 2, dy / length * w / 2);
    // This is the direction turned by a quarter, pointing down the screen for text that runs to
    // the right. For the centre (100, 104) and the default size, the corners are (90, 99), (110,
    // 99), (110, 109) and (90, 109).
    const QPointF across(-dy / length * h / 2, dx / length * h / 2);
    const QPointF c(cx, cy);
    // The order of the corners carries the direction: the first edge, from corner 0 to corner 1,
    // runs along the text. Rounding to whole pixels turns a slanted edge slightly.
    return {(c - along - across).toPoint(), (c + along - across).toPoint(), (c + along + across).toPoint(), (c - along + across).toPoint()};
}

TextElement word(const QString& text, std::vector<QPoint> points) { return {text, std::move(points)}; }

// Confidence and angle get fixed values that differ from zero, so a test can see whether sorting
// carries them along.
TextLine line(const QString& text, std::vector<QPoint> points, std::vector<TextElement> words = {}) {
    TextLine made;
    made.text = text;
    made.cornerPoints = std::move(points);
    made.confidence = 0.9;
    made.angle = 3;
    made.elements = std::move(words);
    return made;
}

// Each block gets the same bounding box, unrelated to its corners, so it cannot supply the order;
// it only shows that the field survives the sort.
TextBlock block(const QString& text, std::vector<QPoint> points, std::vector<TextLine> lines) {
    TextBlock made;
    made.text = text;
    made.cornerPoints = std::move(points);
    made.boundingBox = QRect(1, 2, 3, 4);
    made.recognizedLanguages = {QStringLiteral("eng")};
    made.lines = std::move(lines);
    return made;
}

template <class Item>
QStringList textsOf(const std::vector<Item>& items) {
    QStringList texts;
    for (const Item& item : items) texts.append(item.text);
    return texts;
}

// "left" lies 4 pixels lower than "right", close enough to share its row, so x decides between
// them. "below" is 200 pixels further down and starts a new row.
TEST(TextOrdering, HorizontalBlocksReadTopToBottomThenLeftToRight) {
    const std::vector<TextBlock> blocks{
        block("right", corners(400, 100), {line("r", corners(400, 100))}),
        block("below", corners(100, 300), {line("b", corners(100, 300))}),
        block("left", corners(100, 104), {line("l", corners(100, 104))}),
    };
    const std::vector<TextBlock> ordered = sortTextBlocks(blocks);
    EXPECT_EQ(textsOf(ordered), (QStringList{"left", "right", "below"}));
    EXPECT_EQ(textsOf(blocks), (QStringList{"right", "below", "left"})) << "the argument is left as it was";
    // The new blocks keep their own fields.
    EXPECT_EQ(ordered[0].boundingBox, QRect(1, 2, 3, 4));
    EXPECT_EQ(ordered[0].recognizedLanguages, QStringList{"eng"});
    EXPECT_EQ(ordered[0].cornerPoints, corners(100, 104));
    EXPECT_EQ(ordered[0].lines[0].confidence, 0.9);
    EXPECT_EQ(ordered[0].lines[0].angle, 3);
}

TEST(TextOrdering, ASlantedLineReadsItsWordsAlongTheSlant) {
    // Rising to the right at 30°: y falls along the line, so y-then-x would read it backwards.
    const double dx = std::cos(M_PI / 6), dy = -std::sin(M_PI / 6);
    // One step moves a word 60 pixels along the line, about 52 to the right and 30 up: the centres
    // are near (100, 300), (152, 270) and (204, 240).
    const auto at = [&](double step) { return corners(100 + step * 60 * dx, 300 + step * 60 * dy, dx, dy); };
    const std::vector<TextLine> lines{line("slanted", at(1), {word("third", at(2)), word("first", at(0)), word("second", at(1))})};
    EXPECT_EQ(textsOf(sortLines(lines)[0].elements), (QStringList{"first", "second", "third"}));
}

TEST(TextOrdering, ColumnsReadDownwardsComeRightToLeft) {
    // A first edge of (0, 1) marks text that runs down the page. The column at x = 300 then comes
    // before the one at x = 100, and inside a column the word at y = 140 comes before the one at y
    // = 260.
    const auto down = [](double x, double y) { return corners(x, y, 0, 1); };
    const std::vector<TextLine> columns{
        line("left", down(100, 200), {word("l2", down(100, 260)), word("l1", down(100, 140))}),
        line("right", down(300, 200), {word("r2", down(300, 260)), word("r1", down(300, 140))}),
    };
    const std::vector<TextLine> ordered = sortLines(columns);
    EXPECT_EQ(textsOf(ordered), (QStringList{"right", "left"}));
    EXPECT_EQ(textsOf(ordered[0].elements), (QStringList{"r1", "r2"}));
    EXPECT_EQ(textsOf(ordered[1].elements), (QStringList{"l1", "l2"}));
}

// Pins the limits on both sides: 10 pixels for lines and blocks, 5 for words, with the limit
// itself still inside the row.
TEST(TextOrdering, ItemsAtTheToleranceAcrossTheDirectionShareARow) {
    struct Row {
        const char* name;
        double apart;
        QStringList lines;
        QStringList words;
    };
    // The lower item is on the left: within the tolerance it comes first, beyond it second.
    for (const Row& row : {Row{"exactly the tolerance", 0, {"lower left", "upper right"}, {"lower left", "upper right"}},
                           Row{"past the tolerance", 1, {"upper right", "lower left"}, {"upper right", "lower left"}}}) {
        SCOPED_TRACE(row.name);
        // With apart = 0 the centres are 10 apart in y and x decides, so "lower left" comes first.
        // With apart = 1 they are 11 apart and y decides.
        const std::vector<TextLine> lines{line("upper right", corners(300, 100)), line("lower left", corners(100, 110 + row.apart))};
        EXPECT_EQ(textsOf(sortLines(lines)), row.lines);
        // The same step at the smaller limit: 5 apart shares a row, 6 does not.
        const std::vector<TextElement> words{word("upper right", corners(300, 100)), word("lower left", corners(100, 105 + row.apart))};
        EXPECT_EQ(textsOf(sortElements(words)), row.words);
        const std::vector<TextBlock> blocks{block("upper right", corners(300, 100), {line("a", corners(300, 100))}),
                                            block("lower left", corners(100, 110 + row.apart), {line("b", corners(100, 110 + row.apart))})};
        EXPECT_EQ(textsOf(sortTextBlocks(blocks)), row.lines);
    }
}

TEST(TextOrdering, WithoutAnyEdgeBlocksFallBackToYThenX) {
    // The only line has coinciding corners, so no direction; then the block centres 8 apart in y
    // share a row (tolerance 10) and read by x, even though a downward direction would differ.
    const std::vector<QPoint> point(4, QPoint(50, 50));
    const std::vector<TextBlock> blocks{
        block("right", corners(300, 100, 0, 1), {line("only", point)}),
        block("below", corners(100, 130, 0, 1), {}),
        block("left", corners(100, 108, 0, 1), {}),
    };
    // "below" has the same x as "left" but lies 22 pixels under it, past the tolerance, so it
    // comes last.
    EXPECT_EQ(textsOf(sortTextBlocks(blocks)), (QStringList{"left", "right", "below"}));
}

// A single corner forms no edge, so there is no direction to measure along and the corner's own y
// and x are compared, under the same tolerances.
TEST(TextOrdering, LinesAndWordsWithoutEdgesCompareTheirFirstCorners) {
    const auto dot = [](int x, int y) { return std::vector<QPoint>{QPoint(x, y)}; };
    // b at y = 10 and a at y = 20 are exactly 10 apart and share a row, where a has the smaller x.
    // c is 11 below a and comes last although its x is the smallest.
    EXPECT_EQ(textsOf(sortLines({line("b", dot(50, 10)), line("a", dot(10, 20)), line("c", dot(0, 31))})), (QStringList{"a", "b", "c"}));
    // For words the limit is 5: b at 10 and a at 15 share a row, while c at 21 is 6 below a.
    EXPECT_EQ(textsOf(sortElements({word("b", dot(50, 10)), word("c", dot(0, 21)), word("a", dot(10, 15))})), (QStringList{"a", "b", "c"}));
}

// The text is built from the words, not from the text fields of blocks and lines, which say
// "ignored" to show it. Words are joined by a blank, and a line break stands between lines as well
// as between blocks, with no extra one where a block ends. Items without corners keep their given
// order.
TEST(TextOrdering, TwoBlocksOfTwoLinesJoinWithThreeNewlines) {
    const std::vector<TextBlock> blocks{
        block("ignored", {}, {line("ignored", {}, {word("A", {}), word("b", {})}), line("x", {}, {word("c", {})})}),
        block("ignored", {}, {line("y", {}, {word("d", {})}), line("z", {}, {word("e", {}), word("f", {})})}),
    };
    EXPECT_EQ(_getSortedTextContent(blocks), QStringLiteral("A b\nc\nd\ne f"));
    EXPECT_EQ(_getSortedTextContent({}), QString());
}

// Being within a tolerance is not transitive: at a limit of 5, y = 0 matches 5 and 5 matches 10,
// but 0 does not match 10. std::sort requires a consistent ordering and may misbehave on such a
// comparison, so this checks that many borderline items come back with none lost or doubled. The
// order itself is not checked.
TEST(TextOrdering, ManyItemsNearTheTolerancesSortIntoAPermutation) {
    // A fixed seed gives the same items on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    std::vector<TextElement> words;
    std::vector<TextLine> lines;
    for (int i = 0; i < 200; ++i) {
        // Rows 5 and 10 apart, jittered by a pixel, with slightly varying directions.
        const double x = random.bounded(400), y = (i % 20) * 5 + random.bounded(3) - 1;
        // The slope lies between -0.1 and 0.1, so the items disagree a little about their
        // direction.
        const double dx = 1, dy = (random.bounded(21) - 10) / 100.0;
        words.push_back(word(QString::number(i), corners(x, y, dx, dy)));
        // Doubling y moves the rows from 5 to 10 apart, which is the tolerance for lines as 5 is
        // for words.
        lines.push_back(line(QString::number(i), corners(x, y * 2, dx, dy)));
    }
    QStringList expected = textsOf(words);
    // The names are sorted as strings on both sides, so "10" comes before "2"; that is harmless,
    // as only the two sets are compared.
    std::sort(expected.begin(), expected.end());
    for (QStringList got : {textsOf(sortElements(words)), textsOf(sortLines(lines))}) {
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

// The language decides and not the territory: both Chinese locales give the same script. English,
// German and French all lead to latin.
TEST(RecognitionScript, TheInterfaceLanguageChoosesTheFirstScript) {
    struct Row {
        const char* locale;
        RecognitionScript script;
    };
    for (const Row& row : {Row{"ja_JP", RecognitionScript::japanese}, Row{"zh_TW", RecognitionScript::chinese},
                           Row{"zh_CN", RecognitionScript::chinese}, Row{"ko_KR", RecognitionScript::korean},
                           Row{"en_US", RecognitionScript::latin}, Row{"de_DE", RecognitionScript::latin},
                           Row{"fr_FR", RecognitionScript::latin}}) {
        EXPECT_EQ(defaultScriptFor(QLocale(QString::fromLatin1(row.locale))), row.script) << row.locale;
    }
    // The key's ending is spelt differently from the enumerator, so it cannot be formed from the
    // enumerator's name.
    EXPECT_EQ(scriptNameKey(RecognitionScript::devanagari), QStringLiteral("digest_recognition_script_names_devanagiri"));
}

}  // namespace
}  // namespace iw::knowledge_base
