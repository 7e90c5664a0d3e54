#pragma once
// The PDF engine as the PDF export sees it: one open document at a time, built by appending
// whole PDF files, given link annotations and then saved. UI thread.

#include <QRectF>
#include <QString>

namespace iw::note {

class PdfRepository {
public:
    virtual ~PdfRepository() = default;

    // Opens a new empty document; false when the engine cannot.
    virtual bool createPDFDocument() = 0;
    // Appends every page of the PDF file; false when the engine could not.
    virtual bool mergPDF(const QString& path) = 0;
    // A link on the page (index from 0) to the uri, or with an empty uri to the page destPage
    // of the same document. False when the engine made none.
    virtual bool createPdfLink(int page, const QRectF& rect, int destPage, const QString& uri) = 0;
    // Writes the document and closes it. False without an engine; an engine error is thrown.
    virtual bool save(const QString& path) = 0;
    // Closes the document without writing it.
    virtual void clearCache() = 0;
};

}  // namespace iw::note
