/*
 * Reads a highlight list by index from a copy of the record that was returned by value, decoding
 * its UTF-8 texts on request.
 */
#pragma once
// The PDF engine's views: MuPDF's records (fitz_views.h) and the engine's own highlight list.

#include "pdf_engine/pdf_engine.h"
#include "pdf_engine_binding/fitz_views.h"

#include <QString>

namespace pdf_engine {

class HighlightInfosView {
public:
    explicit HighlightInfosView(CHighlightInfos infos) : infos_(infos) {}
    int length() const { return infos_.length; }
    int capacity() const { return infos_.capacity; }
    // The index must lie from 0 to length() - 1; none of the accessors checks it.
    int page(int i) const { return infos_.items[i].page; }
    // A null text reads as an empty string.
    QString text(int i) const { return QString::fromUtf8(infos_.items[i].text ? infos_.items[i].text : ""); }
    double x0(int i) const { return infos_.items[i].x0; }
    double y0(int i) const { return infos_.items[i].y0; }
    double x1(int i) const { return infos_.items[i].x1; }
    double y1(int i) const { return infos_.items[i].y1; }
    const CHighlightInfos& record() const { return infos_; }

private:
    CHighlightInfos infos_;
};

}  // namespace pdf_engine
