/*
 * Turns a page selection such as "1-3,5" into the pages 1, 2, 3, 5, kept in written order with
 * duplicates left in. Text is first reduced to spans, so a PageRangeFormatError leaves no partial
 * list.
 */
#include "document/doc/utils/export_string.h"

#include <utility>
#include <vector>

namespace iw::document::utils {
namespace {

int pageNumber(const QString& piece) {
    bool ok = false;
    const int value = piece.trimmed().toInt(&ok, 10);
    if (!ok) throw PageRangeFormatError(piece);
    return value;
}

void checkInCount(int value, std::optional<int> pageCount, const QString& piece) {
    if (pageCount && (value < 1 || value > *pageCount)) throw PageRangeFormatError(piece);
}

}  // namespace

// Without a pageCount no bounds are checked. Empty text throws, since it splits into one empty
// part that is not a number.
QList<int> exportStringToList(const QString& text, std::optional<int> pageCount) {
    // Every part is read and checked first; the pages are listed only once the whole text holds.
    std::vector<std::pair<int, int>> spans;
    QString normalised = text;
    normalised.replace(QChar(0xFF0C), u',');
    for (const QString& part : normalised.split(u',')) {
        if (!part.contains(u'-')) {
            const int page = pageNumber(part);
            checkInCount(page, pageCount, part);
            spans.emplace_back(page, page);
            continue;
        }
        const QStringList ends = part.split(u'-');
        // A part with two or more dashes, or one that runs backwards like "5-3", adds no pages and
        // raises no error.
        if (ends.size() != 2) continue;
        const int first = pageNumber(ends[0]);
        const int last = pageNumber(ends[1]);
        if (first > last) continue;
        checkInCount(first, pageCount, part);
        checkInCount(last, pageCount, part);
        spans.emplace_back(first, last);
    }
    QList<int> pages;
    for (const auto& [first, last] : spans) {
        // The 64-bit counter lets the loop end even when last is the largest int.
        for (qint64 page = first; page <= last; ++page) pages.append(static_cast<int>(page));
    }
    return pages;
}

}  // namespace iw::document::utils
