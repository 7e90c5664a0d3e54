// The layout of recognised text with a page's text boxes, over hand-made JIIX texts. Device 3
// (scale 0.112) unless a row says otherwise; box values are page pixels, JIIX values are the
// recogniser's units.

#include "note_ffi/note_ffi.h"
#include "note_ffi/utils/regcognize_utils.h"
#include "note_ffi/utils/scale_utils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <string>

namespace iw {
namespace {

using nlohmann::json;

// Feeds small hand-made recogniser documents and text boxes to the layout and checks the resulting
// text, then checks the steps beneath it one at a time: splitting hyphenated words, gathering
// lines, placing boxes and counting indents. Helpers build the same shapes at two levels, as JSON
// for the whole conversion and as ready elements for the single steps. Box pixels times the
// device's scale give recogniser units, so at 0.112 a box at 268 starts at about 30. Without boxes
// the labels are simply written out; with one, the words' positions and sizes count.
constexpr int kDevice = 3;
const QString kSoftHyphen = QString(QChar(0x00AD));

struct WordSample {
    std::string label;
    double x, y, width, height;
};

json word(const WordSample& sample) {
    return {{"label", sample.label}, {"bounding-box", {{"x", sample.x}, {"y", sample.y}, {"width", sample.width}, {"height", sample.height}}}};
}

// The label and the words are given separately and need not agree, so a row can show which of the
// two the layout reads. The element gets no bounding box of its own.
json element(const std::string& label, std::initializer_list<WordSample> words) {
    json list = json::array();
    for (const WordSample& sample : words) list.push_back(word(sample));
    return {{"type", "Text"}, {"label", label}, {"words", list}};
}

QString jiix(std::initializer_list<json> elements) {
    json document = {{"type", "Text"}, {"elements", json::array()}};
    for (const json& item : elements) document["elements"].push_back(item);
    return QString::fromStdString(document.dump());
}

// The width is fixed at 200 pixels. The height against the line height says how many lines a box
// spans: 300 over 100 is a tall box, 100 over 100 a single line.
TextBox textBox(const QString& text, int left, int top, int height, int lineHeight, float textSize = 20) {
    return TextBox{textSize, text, {}, 0, left, top, left + 200, top + height, lineHeight};
}

// The element takes its one word's box, so a step sees the same position whichever of the two it
// reads.
Element boxed(const QString& label, double x, double y, double width, double height) {
    Word only{label, BoundingBox{x, y, width, height}, std::nullopt};
    Element element{QStringLiteral("Text"), label, {only}, std::nullopt};
    element.boundingBox = only.boundingBox;
    return element;
}

// Joins without separators, so the result shows order alone; an element without a label shows as a
// question mark.
QString labelsOf(const Line& line) {
    QString labels;
    for (const Element& element : line) labels += element.label.value_or(QStringLiteral("?"));
    return labels;
}

TEST(RecognitionLayout, Conversions) {
    const QString u = kSoftHyphen;
    struct Row {
        const char* name;
        QString jiix;
        QList<TextBox> boxes;
        QString expected;
    };
    // At 0.112 the Tall box starts at 268 * 0.112 = 30.0, where hello ends, and so comes before
    // world at 40. The box at 600 starts at 67.2, past world's end at 60. Tops of 2000 and 3000
    // become 224 and 336, far below every word. In the row of two boxes, lower starts 15 pixels
    // right of upper and gets four spaces. In the first row the element at y 100 stays ahead of
    // the one at y 10, since positions do not count without boxes.
    const std::vector<Row> rows = {
        {"without boxes: labels in document order, soft hyphens kept",
         jiix({element("ab\u00ADc", {{"ab\u00ADc", 5, 100, 20, 10}}), {{"type", "Text"}}, element("de", {{"de", 5, 10, 20, 10}})}),
         {}, QStringLiteral("ab") + u + QStringLiteral("c\nde\n")},
        {"two boxes alone: the upper first, each indented for itself", QString(),
         {textBox(QStringLiteral("lower"), 115, 500, 40, 40, 10), textBox(QStringLiteral("upper"), 100, 100, 40, 40, 10)},
         QStringLiteral("upper\n    lower\n")},
        {"nothing at all", QString(), {}, QString()},
        // hello and world share a line; a tall box goes between them between line breaks, a
        // one-line box after world between spaces (its soft hyphen a line break), and a box
        // far below stands alone, without separators or soft hyphen.
        {"boxes among recognised words",
         jiix({element("hello", {{"hello", 10, 10, 20, 10}}), element("world", {{"world", 40, 10, 20, 10}})}),
         {textBox(QStringLiteral("Tall"), 268, 84, 300, 100), textBox(QStringLiteral("ab") + u + QStringLiteral("cd"), 600, 84, 100, 100),
          textBox(QStringLiteral("solo") + u + QStringLiteral("x"), 0, 2000, 100, 100)},
         QStringLiteral("  hello\nTall\nworld ab\ncd \nsolox\n")},
        {"a hyphenated word: its halves on two lines, the hyphen unwritten",
         jiix({element("abc def\u00ADgh", {{"abc", 0, 0, 30, 10}, {"def\u00ADgh", 40, 0, 50, 20}})}),
         {textBox(QStringLiteral("T"), 0, 3000, 40, 40)}, QStringLiteral("abcdef\n            gh\nT\n")},
        {"a line-break word ends its run unwritten",
         jiix({element("ab\ncd", {{"ab", 0, 0, 20, 10}, {"\n", 20, 0, 0, 10}, {"cd", 0, 30, 20, 10}})}),
         {textBox(QStringLiteral("T"), 0, 3000, 40, 40)}, QStringLiteral("ab\ncd\nT\n")},
    };
    for (const Row& row : rows) EXPECT_EQ(note_ffi::_convertRecognizeResult(row.jiix, row.boxes, kDevice), row.expected) << row.name;
}

TEST(RecognitionLayout, Refusals) {
    // The box is there to make the layout measure the words; the rows that fail on reading the
    // document do without it.
    const QList<TextBox> box = {textBox(QStringLiteral("T"), 0, 3000, 40, 40)};
    struct Row {
        const char* name;
        QString jiix;
        QList<TextBox> boxes;
        QString message;  // empty: any message
    };
    const std::vector<Row> rows = {
        {"not JSON", QStringLiteral("{\"type\":"), {}, {}},
        {"no elements key", QStringLiteral("{\"type\":\"Text\"}"), {}, {}},
        {"a label that is a number", QStringLiteral(R"({"type":"Text","elements":[{"type":"Text","label":3}]})"), {}, {}},
        {"a box value that is text",
         QStringLiteral(R"({"type":"Text","elements":[{"type":"Text","label":"a","words":[{"label":"a","bounding-box":{"x":"1","y":0,"width":1,"height":1}}]}]})"),
         box, {}},
        {"an empty label to measure", jiix({element("x", {{"", 0, 0, 20, 10}})}), box, QStringLiteral("Invalid input.")},
        {"a zero-height box", jiix({element("ab", {{"ab", 0, 0, 20, 0}})}), box, {}},
    };
    for (const Row& row : rows) {
        try {
            note_ffi::_convertRecognizeResult(row.jiix, row.boxes, kDevice);
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining rows still run. An exception of another type is not caught here and
            // fails the test.
            ADD_FAILURE() << row.name << ": no error";
        } catch (const RecognitionLayoutError& error) {
            // The wording is compared just where a row gives one; for the others the type of the
            // error is enough.
            if (!row.message.isEmpty()) {
                EXPECT_EQ(QString::fromUtf8(error.what()), row.message) << row.name;
            }
        }
    }
}

TEST(RecognitionLayout, AHyphenatedWordSplitsIntoItsUpperAndLowerHalves) {
    Element element{QStringLiteral("Text"), QStringLiteral("abc defgh"),
                    {Word{QStringLiteral("abc"), BoundingBox{0, 0, 30, 10}, std::nullopt},
                     Word{QStringLiteral("def") + kSoftHyphen + QStringLiteral("gh"), BoundingBox{40, 0, 50, 20}, std::nullopt}},
                    std::nullopt};
    const QList<Element> runs = RegcognizeUtils::repairElement(element);
    ASSERT_EQ(runs.size(), 2);
    ASSERT_EQ(runs[0].words.size(), 2);
    // The run's label is joined from its words without a space and still carries the soft hyphen,
    // which the element's own label lacks. The hyphen is dropped later, when the text is written.
    EXPECT_EQ(runs[0].label, QStringLiteral("abcdef") + kSoftHyphen);
    const BoundingBox upper = *runs[0].words[1].boundingBox;
    const BoundingBox lower = *runs[1].words[0].boundingBox;
    // From the end of the word before to the word's own end, in the upper and the lower half.
    EXPECT_EQ((std::array{upper.x, upper.y, upper.width, upper.height}), (std::array{30.0, 0.0, 60.0, 10.0}));
    EXPECT_EQ(runs[1].label, QStringLiteral("gh"));
    // The word is 20 high, so both halves are 10 high and the lower starts at y 10. The lower
    // keeps the word's own x of 40 but has the same width as the upper, 90 - 30 = 60.
    EXPECT_EQ((std::array{lower.x, lower.y, lower.width, lower.height}), (std::array{40.0, 10.0, 60.0, 10.0}));
    const BoundingBox firstRun = *runs[0].boundingBox;
    // Encloses abc, from 0 to 30, and the upper half, from 30 to 90.
    EXPECT_EQ((std::array{firstRun.x, firstRun.y, firstRun.width, firstRun.height}), (std::array{0.0, 0.0, 90.0, 10.0}));
}

TEST(RecognitionLayout, LinesGatherCentresWithinHalfTheSmallerHeight) {
    // The centres are at 5 and 10 and the smaller height is 10, so the distance of 5 is just
    // allowed. Moving b down by 0.5 makes it 5.5 and starts a second line.
    EXPECT_EQ(RegcognizeUtils::sortIntoLines({boxed("a", 0, 0, 10, 10), boxed("b", 20, 0, 10, 20)}).size(), 1) << "exactly half";
    EXPECT_EQ(RegcognizeUtils::sortIntoLines({boxed("a", 0, 0, 10, 10), boxed("b", 20, 0.5, 10, 20)}).size(), 2) << "a little more";

    // Five identical boxes leave the sort nothing to go by, so their order survives only if the
    // sort is stable.
    const Lines equal = RegcognizeUtils::sortIntoLines(
        {boxed("1", 5, 0, 10, 10), boxed("2", 5, 0, 10, 10), boxed("3", 5, 0, 10, 10), boxed("4", 5, 0, 10, 10), boxed("5", 5, 0, 10, 10)});
    ASSERT_EQ(equal.size(), 1);
    EXPECT_EQ(labelsOf(equal[0]), QStringLiteral("12345")) << "equal keys keep document order";
}

TEST(RecognitionLayout, ABoxOfItsOwnGoesBeforeTheFirstLineEndingLowerOrLast) {
    const Lines lines = {{boxed("top", 0, 10, 10, 10)}, {boxed("bottom", 0, 100, 10, 10)}};
    // The lines end at 20 and 110. The middle box ends at 496 * 0.112 = 55.6, so the line ending
    // at 110 is the first that ends lower; the last box starts at 336 and finds none.
    const Lines placed = RegcognizeUtils::insertTextbox(
        lines, {textBox(QStringLiteral("middle"), 0, 446, 50, 50), textBox(QStringLiteral("last"), 0, 3000, 50, 50)}, kDevice);
    QStringList order;
    for (const Line& line : placed) order << labelsOf(line);
    EXPECT_EQ(order, (QStringList{"top", "middle", "bottom", "last"}));
}

TEST(RecognitionLayout, IndentsRoundDownToEvenCounts) {
    const Lines lines = RegcognizeUtils::onlyTextbox(
        {textBox(QStringLiteral("a"), 0, 0, 40, 40, 10), textBox(QStringLiteral("b"), 25, 100, 40, 40, 10),
         textBox(QStringLiteral("c"), 4, 200, 40, 40, 10)},
        kDevice);
    // Indents are measured from the leftmost box, here a at 0. The box 25 pixels to its right
    // comes to 7 spaces and the one 4 pixels to its right to 1 before rounding.
    EXPECT_EQ(RegcognizeUtils::formatTab(lines, kDevice), (QList<int>{0, 6, 0})) << "7 gives 6, 1 gives 0";
}

TEST(RecognitionLayout, DeviceScales) {
    // The values -1 and 0 share the scale of device 3, so a note without a usable device number is
    // still laid out.
    for (int device : {3, -1, 0}) EXPECT_DOUBLE_EQ(ScaleUtils::getScaleX(device), 0.112) << device;
    for (int device : {2, 4, 5}) EXPECT_DOUBLE_EQ(ScaleUtils::getScaleY(device), 0.0845) << device;
}

}  // namespace
}  // namespace iw
