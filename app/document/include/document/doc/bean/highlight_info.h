#pragma once
// One entry of a document's highlight list: from the document itself (fromDocument) or made
// from a mark-file record. Pages count from 0.

#include <QString>

namespace iw::document {

struct HighlightInfo {
    int page = 0;
    QString text;
    double x0 = 0, y0 = 0;  // top-left of the first rectangle
    double x1 = 0, y1 = 0;  // bottom-right of the last rectangle
    bool fromDocument = false;

    // Page and bounds only: the text and the origin take no part.
    friend bool operator==(const HighlightInfo& a, const HighlightInfo& b) {
        return a.page == b.page && a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1;
    }
};

}  // namespace iw::document
