/*
 * Keeps one list of highlights and signals when it is replaced. get() registers a controller on
 * first use and returns that one afterwards, so callers share the list. Closing signals as well,
 * so listeners learn that the list is empty.
 */
#include "document/doc/pdf/controller/pdf_mark_highlight_controller.h"

#include "lib_base/alog.h"

namespace iw::document {

std::shared_ptr<PDFMarkHighlightController> PDFMarkHighlightController::get() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<PDFMarkHighlightController>()) return registry.find<PDFMarkHighlightController>();
    return registry.put(std::make_shared<PDFMarkHighlightController>());
}

void PDFMarkHighlightController::setHighlights(QList<HighlightInfo> highlights) {
    highlights_ = std::move(highlights);
    emit highlightsChanged();
}

void PDFMarkHighlightController::onClose() {
    highlights_.clear();
    emit highlightsChanged();
    ALog(QStringLiteral("PDFMarkHighlightController onClose()"));
}

}  // namespace iw::document
