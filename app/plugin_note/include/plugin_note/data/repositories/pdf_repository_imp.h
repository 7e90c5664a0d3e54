/*
 * Lets export code work against the PdfRepository interface while each call goes synchronously to
 * the shared PdfDataSource, whose engine instance holds the document between calls.
 */
#pragma once
// The PDF repository over the window's PdfDataSource.

#include <plugin_note/data/pdf_data_source.h>
#include <plugin_note/domain/pdf_repository.h>

#include <memory>

namespace iw::note {

class PdfRepositoryImp : public PdfRepository {
public:
    explicit PdfRepositoryImp(std::shared_ptr<PdfDataSource> source) : source_(std::move(source)) {}

    bool createPDFDocument() override { return source_->createPDFDocument(); }
    bool mergPDF(const QString& path) override { return source_->mergPDF(path); }
    bool createPdfLink(int page, const QRectF& rect, int destPage, const QString& uri) override {
        return source_->createPdfLink(page, rect, destPage, uri);
    }
    // The engine's error passes through uncaught, so callers must handle an exception as well as
    // false.
    bool save(const QString& path) override { return source_->save(path); }
    void clearCache() override { source_->clearCache(); }

private:
    std::shared_ptr<PdfDataSource> source_;
};

}  // namespace iw::note
