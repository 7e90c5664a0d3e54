// What the reader draws over the page and the pointer's part in it.

#include "document/doc/pdf/pdf_logic.h"

namespace iw::document {

void PDFLogic::setOverlay(const PageOverlay& overlay) {
    if (overlay == overlay_) return;
    overlay_ = overlay;
    emit overlayChanged();
}

bool PDFLogic::isStructText(QPointF /*point*/) const { return false; }

void PDFLogic::handleTapUp() {}

}  // namespace iw::document
