/*
 * Puts recognised blocks, lines and words in reading order, also when the photo is tilted. Each
 * level estimates the writing direction from corner points and sorts by row across it, then by
 * position along it. sortTextBlocks calls sortLines for each block, which calls sortElements for
 * each line, and all three work on copies. _getSortedTextContent then joins the words as they
 * stand, so it expects blocks that are already sorted.
 */
#include "knowledge_base/module/image_scan/text_ordering.h"

#include "tolerant_sort.h"

#include <QPointF>
#include <QStringList>

#include <cmath>
#include <optional>

namespace iw::knowledge_base {
namespace {

using Corners = std::vector<QPoint>;

// Both tolerances are in the units of the corner points. Words within one line are held to a
// tighter row than blocks and lines.
constexpr double rowTolerance = 10;
constexpr double wordRowTolerance = 5;

// The mean of the unit vectors from the first to the second corner point of every item that
// has a non-zero one, made a unit vector; none when no item has one or they cancel out.
std::optional<QPointF> directionOf(const std::vector<const Corners*>& items) {
    QPointF sum;
    int count = 0;
    for (const Corners* corners : items) {
        if (corners->size() < 2) continue;
        const QPointF edge = QPointF((*corners)[1]) - QPointF((*corners)[0]);
        const double length = std::hypot(edge.x(), edge.y());
        // Two equal corners have no direction, and dividing by their length would spoil the mean.
        if (length <= 0) continue;
        // Each edge counts the same whatever its length. Edges (100, 0) and (0, 10) add up to (1,
        // 1), which ends as about (0.71, 0.71).
        sum += edge / length;
        ++count;
    }
    if (count == 0) return std::nullopt;
    const QPointF mean = sum / count;
    const double length = std::hypot(mean.x(), mean.y());
    if (length <= 0) return std::nullopt;
    return mean / length;
}

QPointF centreOf(const Corners& corners) {
    QPointF sum;
    for (const QPoint& corner : corners) sum += corner;
    // Items without corners count as lying at the origin, which avoids a division by zero.
    return corners.empty() ? sum : sum / static_cast<double>(corners.size());
}

QPointF firstCornerOf(const Corners& corners) { return corners.empty() ? QPointF() : QPointF(corners.front()); }

// Whether a comes before b: by row across the direction when the rows differ by more than the
// tolerance, else along the direction.
bool beforeAlong(const QPointF& a, const QPointF& b, const QPointF& direction, double tolerance) {
    // The direction turned by a quarter. For level text, (1, 0) gives (0, 1), so the row value is
    // simply y, growing downwards.
    const QPointF across(-direction.y(), direction.x());
    const double rowA = QPointF::dotProduct(a, across), rowB = QPointF::dotProduct(b, across);
    // With level text and a tolerance of 10, points (200, 100) and (50, 108) share a row, so the
    // one at x = 50 comes first. At (50, 115) the gap is 15, and the point at y = 100 comes first.
    if (std::abs(rowA - rowB) > tolerance) return rowA < rowB;
    return QPointF::dotProduct(a, direction) < QPointF::dotProduct(b, direction);
}

bool beforeUpright(const QPointF& a, const QPointF& b, double tolerance) {
    if (std::abs(a.y() - b.y()) > tolerance) return a.y() < b.y();
    return a.x() < b.x();
}

// Sorts items by the corner points `cornersOf` gives: along the direction by their centres, or
// without one upright by `uprightPoint` of their corners.
template <class Item, class CornersOf, class UprightPoint>
void orderItems(std::vector<Item>& items, const std::optional<QPointF>& direction, double tolerance, CornersOf cornersOf,
                UprightPoint uprightPoint) {
    if (direction) {
        // Being in the same row does not carry over: with tolerance 10, rows 0 and 8 match, 8 and
        // 16 match, but 0 and 16 do not. std::sort requires a consistent ordering and must not be
        // given this comparison.
        tolerantSort(items, [&](const Item& a, const Item& b) {
            return beforeAlong(centreOf(cornersOf(a)), centreOf(cornersOf(b)), *direction, tolerance);
        });
    } else {
        tolerantSort(items, [&](const Item& a, const Item& b) {
            return beforeUpright(uprightPoint(cornersOf(a)), uprightPoint(cornersOf(b)), tolerance);
        });
    }
}

template <class Item>
const Corners& cornersOf(const Item& item) {
    return item.cornerPoints;
}

}  // namespace

std::vector<TextBlock> sortTextBlocks(const std::vector<TextBlock>& blocks) {
    std::vector<TextBlock> ordered = blocks;
    if (ordered.empty()) return ordered;
    // The direction for the blocks comes from the lines of all blocks together, not from the
    // corners of the blocks themselves.
    std::vector<const Corners*> lineCorners;
    for (const TextBlock& block : blocks)
        for (const TextLine& line : block.lines) lineCorners.push_back(&line.cornerPoints);
    orderItems(ordered, directionOf(lineCorners), rowTolerance, cornersOf<TextBlock>, centreOf);
    // Lines are sorted with a direction taken from their own block only, so blocks with different
    // tilts are each read along their own slope.
    for (TextBlock& block : ordered) block.lines = sortLines(block.lines);
    return ordered;
}

std::vector<TextLine> sortLines(const std::vector<TextLine>& lines) {
    std::vector<TextLine> ordered = lines;
    if (ordered.empty()) return ordered;
    std::vector<const Corners*> corners;
    for (const TextLine& line : lines) corners.push_back(&line.cornerPoints);
    // Without a direction, lines and words are compared by their first corner, whereas blocks use
    // their centre.
    orderItems(ordered, directionOf(corners), rowTolerance, cornersOf<TextLine>, firstCornerOf);
    for (TextLine& line : ordered) line.elements = sortElements(line.elements);
    return ordered;
}

std::vector<TextElement> sortElements(const std::vector<TextElement>& elements) {
    std::vector<TextElement> ordered = elements;
    if (ordered.empty()) return ordered;
    std::vector<const Corners*> corners;
    for (const TextElement& element : elements) corners.push_back(&element.cornerPoints);
    orderItems(ordered, directionOf(corners), wordRowTolerance, cornersOf<TextElement>, firstCornerOf);
    return ordered;
}

// Words are joined by spaces and lines by line breaks, with no extra gap between blocks. A line
// without elements yields an empty line.
QString _getSortedTextContent(const std::vector<TextBlock>& blocks) {
    QStringList lines;
    for (const TextBlock& block : blocks) {
        for (const TextLine& line : block.lines) {
            QStringList words;
            for (const TextElement& element : line.elements) words.append(element.text);
            lines.append(words.join(u' '));
        }
    }
    return lines.join(u'\n');
}

}  // namespace iw::knowledge_base
