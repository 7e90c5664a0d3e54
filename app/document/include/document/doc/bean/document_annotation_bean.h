#pragma once
// One annotation record of a mark file's highlight information: a highlight or underline the
// tablet added, commented on or deleted, with the rectangles of the marked text in document
// units of its page (points, y downwards).

#include <mupdf/fitz.h>

#include <nlohmann/json.hpp>

#include <QList>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace iw::document {

// The record's "annotationType".
enum AnnotationType : int {
    kAddHighlight = 0,
    kAddUnderline = 1,
    kCommentHighlight = 2,
    kCommentUnderline = 3,
    kDeleteHighlight = 4,
    kDeleteUnderline = 5,
};

struct DocumentAnnotationBean {
    QString annotationContent;  // null reads as the empty text
    int annotationType = 0;
    int colorType = 0;
    QList<fz_rect> mupdfRectList;
    QList<QRectF> rnRectList;  // kept, not used by the readers
    int page = 0;              // 0-based
    std::int64_t time = 0;     // kept, not used

    // Throws RecordError naming the key when a required key is missing or has another type.
    static DocumentAnnotationBean fromJson(const nlohmann::ordered_json& json);
};

}  // namespace iw::document
