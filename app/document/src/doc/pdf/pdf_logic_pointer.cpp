// What the reader draws over the page and the pointer's part in it.

#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/guarded_context.h"

namespace iw::document {

void PDFLogic::setOverlay(const PageOverlay& overlay) {
    if (overlay == overlay_) return;
    overlay_ = overlay;
    emit overlayChanged();
}

bool PDFLogic::isStructText(QPointF point) const { return seams_.excerptMarks->isStructText(*this, point); }

QCoro::Task<> PDFLogic::selectText(bool showMenu) { return seams_.excerptMarks->selectText(*this, page_, showMenu); }

void PDFLogic::handleTapUp() { startDetached(seams_.excerptMarks->handleTapUp(*this, page_)); }

}  // namespace iw::document
