/*
 * Forwards the steps of building a PDF to pdf_engine through the handle engine_, which the
 * destructor frees. With a null handle the bool methods return false and clearCache does nothing.
 */
#include <plugin_note/data/pdf_data_source.h>

namespace iw::note {

PdfDataSource::~PdfDataSource() {
    if (engine_ != nullptr) pdf_engine::freePdfInst(engine_);
}

bool PdfDataSource::createPDFDocument() { return engine_ != nullptr && pdf_engine::newDocument(engine_) == 0; }

bool PdfDataSource::mergPDF(const QString& path) { return engine_ != nullptr && pdf_engine::mergPdf(engine_, path) == 0; }

// The engine's result is taken as a truth value here, while newDocument and mergPdf signal success
// with 0.
bool PdfDataSource::createPdfLink(int page, const QRectF& rect, int destPage, const QString& uri) {
    return engine_ != nullptr && pdf_engine::generatePdfLink(engine_, page, rect, destPage, uri);
}

bool PdfDataSource::save(const QString& path) {
    if (engine_ == nullptr) return false;
    pdf_engine::save(engine_, path);
    pdf_engine::clearMuPDF(engine_);
    return true;
}

void PdfDataSource::clearCache() {
    if (engine_ != nullptr) pdf_engine::clearMuPDF(engine_);
}

}  // namespace iw::note
