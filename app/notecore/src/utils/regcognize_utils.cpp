/*
 * Rebuilds the reading order of a page from the positions of its words and writes it as plain
 * text. splitElement breaks the recogniser's elements at line breaks and soft hyphens and sorts
 * the pieces into lines, insertTextbox places the text boxes among them, and getExportTextOrigin
 * writes the result with the leading spaces that formatTab works out. Words are measured in the
 * recogniser's units, so text boxes are scaled by the device's factor before they are compared
 * with words. A missing bounding box throws in some steps and counts as a zero box in others.
 */
#include "note_ffi/utils/regcognize_utils.h"

#include "note_ffi/utils/scale_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace iw {
namespace {

const QChar kSoftHyphen(0x00AD);
const QString kLineBreak = QStringLiteral("\n");
const QString kTextType = QStringLiteral("Text");
const QString kBoxType = QStringLiteral("box");
// Used for a box element whose first word carries no text box details.
constexpr double kDefaultBoxFontSize = 30;

const BoundingBox& requireBox(const std::optional<BoundingBox>& box, const char* what) {
    if (!box) throw RecognitionLayoutError(QStringLiteral("%1 has no bounding box").arg(QLatin1String(what)));
    return *box;
}

BoundingBox boxOrZero(const std::optional<BoundingBox>& box) { return box.value_or(BoundingBox{}); }

// Two boxes share a line when their centres differ by at most half the smaller height. With
// heights 10 and 6 the limit is 3: centres 20 and 22.5 match, 20 and 24 do not.
bool sameLine(const BoundingBox& a, const BoundingBox& b) {
    return std::abs(a.centreY() - b.centreY()) <= 0.5 * std::min(a.height, b.height);
}

QString joinedLabels(const QList<Word>& words) {
    QString label;
    for (const Word& word : words) label += word.label.value_or(QString());
    return label;
}

Element textElement(QList<Word> words) {
    // Braces evaluate from left to right, so the labels are joined before the words are moved
    // away.
    Element element{kTextType, joinedLabels(words), std::move(words), std::nullopt};
    // When no word has a box this is a zero box, not an unset one, so sortIntoLines accepts the
    // element.
    element.boundingBox = RegcognizeUtils::getBox(element.words);
    return element;
}

// Equal keys keep their order: a plain less-than over a stable sort.
template <typename Key>
void sortBy(QList<Element>& elements, Key key) {
    std::stable_sort(elements.begin(), elements.end(), [&](const Element& a, const Element& b) { return key(a) < key(b); });
}

double centreOf(const Element& element) { return boxOrZero(element.boundingBox).centreY(); }
double xOf(const Element& element) { return boxOrZero(element.boundingBox).x; }
double yOf(const Element& element) { return boxOrZero(element.boundingBox).y; }

Word textboxWord(const TextBox& box, const BoundingBox& boundingBox) { return Word{box.text, boundingBox, box}; }

}  // namespace

// Elements without a label are dropped; the rest may each yield several elements, or none if they
// have no words.
Lines RegcognizeUtils::splitElement(const QList<Element>& elements) {
    QList<Element> repaired;
    for (const Element& element : elements)
        if (element.label) repaired.append(repairElement(element));
    return sortIntoLines(repaired);
}

// Cuts an element into runs of words that belong to one written line. A line break word ends a run
// and is dropped; a soft hyphen ends one inside a word. The words "in", "for|mat", line break,
// "next", with | as the soft hyphen, give three elements: "infor|", "mat" and "next".
QList<Element> RegcognizeUtils::repairElement(const Element& element) {
    if (element.words.isEmpty()) return {};
    QList<QList<Word>> runs;
    bool inRun = false;
    const auto addToRun = [&](Word word) {
        if (!inRun) runs.append(QList<Word>());
        inRun = true;
        runs.last().append(std::move(word));
    };

    Word previous = element.words.first();
    for (Word word : element.words) {
        if (word.label) {
            const qsizetype hyphen = word.label->indexOf(kSoftHyphen);
            if (hyphen < 0 && *word.label == kLineBreak) {
                inRun = false;
            } else if (hyphen < 0) {
                addToRun(word);
            } else {
                // The recogniser's word spans two lines: its first part ends the upper one,
                // the rest starts the lower one, each in half of the word's height.
                Word rest = word.copy();
                const BoundingBox& before = requireBox(previous.boundingBox, "The word before a hyphenated word");
                requireBox(word.boundingBox, "A hyphenated word");
                BoundingBox& upper = *word.boundingBox;
                // If the word before ends at 40 and this one has x 10, y 20, width 90 and height
                // 16, the upper part gets x 40, y 20, width 60, height 8, and the lower part x 10,
                // y 28, width 60, height 8.
                const double previousEnd = before.x + before.width;
                // Must be read before the width and x below are overwritten, because upper refers
                // to the word's own box.
                const double end = upper.x + upper.width;
                const double halfHeight = upper.height / 2;
                // The soft hyphen stays with the upper part; getExportTextOrigin strips it when
                // writing. Only the first one in a word splits it.
                word.label = word.label->left(hyphen + 1);
                upper.height = halfHeight;
                upper.width = end - previousEnd;
                upper.x = previousEnd;
                addToRun(word);
                inRun = false;

                rest.label = rest.label->mid(hyphen + 1);
                BoundingBox& lower = *rest.boundingBox;
                lower.height = halfHeight;
                lower.y += halfHeight;
                lower.width = end - previousEnd;
                addToRun(std::move(rest));
            }
        }
        // After a split this is the upper part, not the rest. Unlabelled words and line breaks
        // count too, so one without a box makes a hyphenated word right after it throw.
        previous = std::move(word);
    }

    QList<Element> repaired;
    for (QList<Word>& run : runs) repaired.append(textElement(std::move(run)));
    return repaired;
}

// The smallest box around all words that have one: x 10 with width 20 and x 25 with width 15 give
// x 10 and width 30. The flag keeps the initial zeros from pulling the edges towards the origin.
BoundingBox RegcognizeUtils::getBox(const QList<Word>& words) {
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Word& word : words) {
        if (!word.boundingBox) continue;
        const BoundingBox& box = *word.boundingBox;
        left = any ? std::min(left, box.x) : box.x;
        top = any ? std::min(top, box.y) : box.y;
        right = any ? std::max(right, box.x + box.width) : box.x + box.width;
        bottom = any ? std::max(bottom, box.bottom()) : box.bottom();
        any = true;
    }
    if (!any) return {};
    return BoundingBox{left, top, right - left, bottom - top};
}

// Takes elements from top to bottom and adds each to the first line whose first element is at the
// same height. Since only that first element is compared, a slope cannot chain lines together:
// with heights of 10 and centres 20, 24 and 28, the second joins the first, but the third is 8
// away and starts a new line.
Lines RegcognizeUtils::sortIntoLines(const QList<Element>& elements) {
    QList<Element> sorted = elements;
    sortBy(sorted, centreOf);
    Lines lines;
    for (Element& element : sorted) {
        const BoundingBox& box = requireBox(element.boundingBox, "An element to sort into lines");
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& candidate) {
            return sameLine(requireBox(candidate.first().boundingBox, "A line's first element"), box);
        });
        if (line == lines.end()) lines.append(Line{std::move(element)});
        else line->append(std::move(element));
    }
    // Left to right order waits until all elements are placed; sorting earlier would change the
    // first element that the others are compared with.
    for (Line& line : lines) sortBy(line, xOf);
    return lines;
}

// Puts each text box into the line of recognised text at its height, or on a new line of its own.
// Boxes are handled in the order given, and later ones see the lines already added.
Lines RegcognizeUtils::insertTextbox(Lines lines, const QList<TextBox>& boxes, int device) {
    if (lines.isEmpty()) return onlyTextbox(boxes, device);
    const double scale = ScaleUtils::getScaleX(device);
    for (const TextBox& textBox : boxes) {
        const BoundingBox box = getBoundingBox(textBox, scale, scale);
        const int lineIndex = getLineIndex(lines, box);
        if (lineIndex < 0) {
            lines.insert(getTextboxElementIndex(lines, box), Line{textboxToElement(textBox, box)});
            continue;
        }
        const auto [elementIndex, wordIndex] = findWordIndex(lines[lineIndex], box);
        Element& element = lines[lineIndex][elementIndex];
        element.words.insert(wordIndex, textboxWord(textBox, box));
        // Only the label is refreshed. The element keeps its type and bounding box, so matching
        // later boxes to lines still depends on the recognised text alone.
        element.label = joinedLabels(element.words);
    }
    return lines;
}

// For a page without recognised lines: one line for each box, by top edge, even when boxes stand
// side by side. Equal tops keep their given order.
Lines RegcognizeUtils::onlyTextbox(const QList<TextBox>& boxes, int device) {
    const double scale = ScaleUtils::getScaleX(device);
    QList<Element> elements;
    for (const TextBox& box : boxes) elements.append(textboxToElement(box, getBoundingBox(box, scale, scale)));
    sortBy(elements, yOf);
    Lines lines;
    for (Element& element : elements) lines.append(Line{std::move(element)});
    return lines;
}

// With a factor of 0.112, left 100, top 200, right 300 and line height 50 become x 11.2, y 22.4,
// width 22.4 and height 5.6.
BoundingBox RegcognizeUtils::getBoundingBox(const TextBox& box, double scaleX, double scaleY) {
    // One line of text high, not the box's whole height.
    return BoundingBox{box.left * scaleX, box.top * scaleY, (box.right - box.left) * scaleX, box.lineHeight * scaleY};
}

Element RegcognizeUtils::textboxToElement(const TextBox& box, const BoundingBox& boundingBox) {
    return Element{kBoxType, box.text, {textboxWord(box, boundingBox)}, boundingBox};
}

// Lines made of a text box alone are passed over, so two boxes at the same height do not merge.
// The result is -1 when no recognised text matches.
int RegcognizeUtils::getLineIndex(const Lines& lines, const BoundingBox& box) {
    for (int i = 0; i < lines.size(); ++i)
        for (const Element& element : lines[i])
            if (element.type == kTextType && sameLine(boxOrZero(element.boundingBox), box)) return i;
    return -1;
}

// The box goes before the first line whose first element ends lower than it does; on equal bottoms
// it goes after. The line count, returned when none ends lower, is still a valid insert position.
int RegcognizeUtils::getTextboxElementIndex(const Lines& lines, const BoundingBox& box) {
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty() && boxOrZero(lines[i].first().boundingBox).bottom() > box.bottom()) return i;
    return int(lines.size());
}

// Finds the first word that starts to the right of the box, skipping words without a position; an
// equal x does not count. Otherwise the place is after the last word of the last element. The line
// must not be empty.
std::pair<int, int> RegcognizeUtils::findWordIndex(const Line& line, const BoundingBox& box) {
    for (int e = 0; e < line.size(); ++e)
        for (int w = 0; w < line[e].words.size(); ++w)
            if (line[e].words[w].boundingBox && line[e].words[w].boundingBox->x > box.x) return {e, w};
    return {int(line.size()) - 1, int(line.last().words.size())};
}

// Gives each line a number of leading spaces from its distance to the leftmost line start, one
// space being 0.35 of the font size. For a text box of size 40 at a factor of 0.112 a space is
// 1.568 wide; starting 12 to the right of the margin gives 7.65, cut to 7 and then lowered to 6.
QList<int> RegcognizeUtils::formatTab(const Lines& lines, int device) {
    const QList<Word> first = getLineFirstWord(lines);
    const double left = getLeft(first);
    const double scale = ScaleUtils::getScaleX(device);
    QList<int> counts(lines.size(), 0);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const Element& element = lines[i].first();
        const Word& word = first[i];
        double fontSize = 0;
        if (element.type == kBoxType) {
            fontSize = word.textboxInfo ? word.textboxInfo->textSize : kDefaultBoxFontSize;
        } else if (!element.label) {
            continue;
        } else {
            // Recognised text has no font size, so one is estimated from its box, converted back
            // to page units first. An empty label throws there.
            fontSize = computeMaxFontSizeInRect(*element.label, boxToRect(boxOrZero(element.boundingBox), scale, scale));
        }
        const double unit = fontSize * 0.35;
        const double distance = std::max(boxOrZero(word.boundingBox).x - left, 0.0);
        const double count = std::trunc(distance / (unit * scale));
        // Tested before the cast, since converting an out-of-range double to int is undefined. A
        // font size of 0 ends up here as infinity or NaN.
        if (!std::isfinite(count) || count > std::numeric_limits<int>::max() || count < std::numeric_limits<int>::min())
            throw RecognitionLayoutError(QStringLiteral("Line %1 gives no usable indentation (%2)").arg(i).arg(count));
        counts[i] = int(count);
    }
    // 7 becomes 6 and -3 becomes -4; the added 2 is needed because % keeps the sign of a negative
    // number.
    for (int& count : counts) count -= ((count % 2) + 2) % 2;  // down to even, negatives too
    return counts;
}

QList<Word> RegcognizeUtils::getLineFirstWord(const Lines& lines) {
    QList<Word> words;
    for (const Line& line : lines) {
        if (line.isEmpty()) {
            words.append(Word{QString(), BoundingBox{}, std::nullopt});
            continue;
        }
        const Element& element = line.first();
        if (!element.words.isEmpty() && element.words.first().boundingBox) words.append(element.words.first());
        else words.append(Word{QString(), boxOrZero(element.boundingBox), std::nullopt});
    }
    return words;
}

// The left margin, never below 0, and 0 when no word has a box.
double RegcognizeUtils::getLeft(const QList<Word>& words) {
    std::optional<double> left;
    for (const Word& word : words)
        if (word.boundingBox) left = left ? std::min(*left, word.boundingBox->x) : word.boundingBox->x;
    return std::max(left.value_or(0.0), 0.0);
}

// Undoes the scaling of getBoundingBox: at 0.112, x 11.2 is 100 again.
PageRect RegcognizeUtils::boxToRect(const BoundingBox& box, double scaleX, double scaleY) {
    return PageRect{box.x / scaleX, box.y / scaleY, (box.x + box.width) / scaleX, box.bottom() / scaleY};
}

// Estimates the largest font size at which the text fits on one line, from rough character widths.
// "Mile" counts 1.0 + 0.3 + 0.3 + 0.7 = 2.3, so a box 46 wide and 18 high allows 20 by width and
// 15 by height, and the result is 15.
double RegcognizeUtils::computeMaxFontSizeInRect(const QString& text, const PageRect& rect) {
    if (text.isEmpty()) throw RecognitionLayoutError(QStringLiteral("Invalid input."));
    double widths = 0;
    for (const QChar c : text) {
        if (QStringView(u"iIl1.").contains(c)) widths += 0.3;
        else if (QStringView(u"mwWM").contains(c)) widths += 1.0;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) widths += 0.4;
        else widths += 0.7;
    }
    const double byWidth = (rect.right - rect.left) / widths;
    const double byHeight = (rect.bottom - rect.top) / 1.2;
    // std::min would hide a NaN in its second argument; passed on, it makes formatTab refuse the
    // line.
    if (std::isnan(byWidth) || std::isnan(byHeight)) return std::numeric_limits<double>::quiet_NaN();
    return std::min(byWidth, byHeight);
}

QString RegcognizeUtils::getExportTextOrigin(const Lines& lines, int device) {
    if (lines.isEmpty()) return {};
    const QList<int> counts = formatTab(lines, device);
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        // A negative count writes no spaces.
        text += QString(std::max(counts[i], 0), QLatin1Char(' '));
        for (const Element& element : lines[i]) {
            for (const Word& word : element.words) {
                const QString label = word.label.value_or(QString());
                // The size counts elements, not words: in a line of one element all labels are
                // written back to back, without their soft hyphens.
                if (!word.textboxInfo || lines[i].size() < 2) {
                    text += QString(label).remove(kSoftHyphen);
                    continue;
                }
                // A text box among recognised words: a box of several lines stands apart.
                const TextBox& box = *word.textboxInfo;
                // At a line height of 40 the limit is 60: a box 100 high is set off by line
                // breaks, one 50 high by spaces.
                const QString separator = box.bottom - box.top >= 1.5 * box.lineHeight ? kLineBreak : QStringLiteral(" ");
                text += separator + label + separator;
            }
        }
        if (i + 1 < lines.size()) text += kLineBreak;
    }
    return text;
}

}  // namespace iw
