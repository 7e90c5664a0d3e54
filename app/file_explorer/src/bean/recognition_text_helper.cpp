/*
 * Finds the first line of recognized text that holds the query and reports where the hits are.
 * Elements are walked in order and their labels cut into lines; the first line with a hit ends the
 * search and goes back with its hit spans and the boxes of the matching words.
 */
#include "file_explorer/bean/recognition_text_helper.h"

#include "file_explorer/file_texts.h"

#include "lib_base/console.h"

#include <QStringList>

namespace iw::file_explorer {

std::optional<QRectF> RawContentElementsWordsBoundingBox::toRect() const {
    // One absent value leaves no rectangle. With x 10, y 20, width 30 and height 5 the right edge
    // is 40 and the bottom 25.
    if (!x || !y || !width || !height) return std::nullopt;
    return QRectF(QPointF(*x, *y), QPointF(*x + *width, *y + *height));
}

QString SpanTextIndex::toString() const {
    return QStringLiteral("SpanTextIndex{start: %1, end: %2}").arg(start).arg(end);
}

QString PageResult::toString() const {
    QStringList rects;
    for (const QRectF& rect : rectList)
        rects << QStringLiteral("Rect.fromLTRB(%1, %2, %3, %4)").arg(rect.left()).arg(rect.top()).arg(rect.right()).arg(rect.bottom());
    QStringList spans;
    for (const SpanTextIndex& span : spanIndexList) spans << span.toString();
    return QStringLiteral("PageResult{rectList: [%1], spanIndexList: [%2], text: %3}")
        .arg(rects.join(QStringLiteral(", ")), spans.join(QStringLiteral(", ")), text);
}

std::optional<PageResult> RecognitionTextHelper::getPageResult() const {
    try {
        // An empty query has to stop here: the search below steps on by the query's size, which
        // would be 0, and would find the same place forever.
        if (!entity_.elements || query_.isEmpty()) return std::nullopt;
        for (const RawContentElements& element : *entity_.elements) {
            if (element.type != QStringLiteral("Text") || !element.label) continue;
            const QString text = normalize(*element.label).toLower();
            if (text.isEmpty()) continue;
            for (const QString& line : text.split(u'\n')) {
                QList<SpanTextIndex> spans;
                // Ends are exclusive and hits don't overlap: "aa" in "aaaa" gives 0 to 2 and 2 to
                // 4.
                for (qsizetype at = line.indexOf(query_); at >= 0; at = line.indexOf(query_, at + query_.size()))
                    spans.push_back({static_cast<int>(at), static_cast<int>(at + query_.size())});
                if (spans.isEmpty()) continue;
                QList<QRectF> rects;
                for (const RawContentElementsWords& word : element.words.value_or(std::vector<RawContentElementsWords>{})) {
                    if (!word.label || !word.label->toLower().contains(query_) || !word.boundingBox) continue;
                    if (const std::optional<QRectF> rect = word.boundingBox->toRect()) rects.push_back(*rect);
                }
                // The spans index into line, so this normalized, lower-cased text has to go back
                // with them, not the original label.
                return PageResult{rects, spans, line};
            }
        }
        return std::nullopt;
    } catch (const std::exception& error) {
        printToStdout(QStringLiteral("convert error ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

}  // namespace iw::file_explorer
