#pragma once
// Finding a query in the recognised handwriting of one page: the first line of the first
// "Text" block that holds it (normalised and lower-cased), every occurrence in that line
// without overlaps, and the boxes of the block's words that hold it.

#include "file_explorer/bean/raw_content_entity.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace iw::file_explorer {

// Offsets in UTF-16 code units into PageResult::text, end exclusive.
struct SpanTextIndex {
    int start = 0;
    int end = 0;
    bool operator==(const SpanTextIndex&) const = default;
    QString toString() const;
};

struct PageResult {
    QList<QRectF> rectList;
    QList<SpanTextIndex> spanIndexList;
    QString text;
    bool operator==(const PageResult&) const = default;
    QString toString() const;
};

class RecognitionTextHelper {
public:
    // query: normalised and lower-cased by the caller.
    RecognitionTextHelper(QString query, RawContentEntity entity) : query_(std::move(query)), entity_(std::move(entity)) {}
    std::optional<PageResult> getPageResult() const;

private:
    QString query_;
    RawContentEntity entity_;
};

}  // namespace iw::file_explorer
