#pragma once
// Keeps the window's PDF engine instance for the window's life and forwards the export's
// document operations to it. Without an instance every operation answers false.

#include <pdf_engine_binding/pdf_engine.h>

#include <QRectF>
#include <QString>

namespace iw::note {

class PdfDataSource {
public:
    explicit PdfDataSource(MuPdfInst* engine) : engine_(engine) {}
    ~PdfDataSource();
    PdfDataSource(const PdfDataSource&) = delete;
    PdfDataSource& operator=(const PdfDataSource&) = delete;

    MuPdfInst* engine() const { return engine_; }

    bool createPDFDocument();
    bool mergPDF(const QString& path);
    bool createPdfLink(int page, const QRectF& rect, int destPage, const QString& uri);
    // Throws the engine's error when it cannot write the file.
    bool save(const QString& path);
    void clearCache();

private:
    MuPdfInst* engine_;
};

}  // namespace iw::note
