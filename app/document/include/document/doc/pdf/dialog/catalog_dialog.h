#pragma once
// The PDF reader's catalogue: the readers' catalogue over the PDF side-panel controllers and the
// reader; the keyword panel's order is the reader's sortByPage, kept in the shared preference
// "sortByPage".

#include "document/doc/pdf/reader_seams.h"
#include "document/doc/reader/reader_catalog.h"

namespace iw::document::pdf {

using TocFragment = document::TocFragment;
using KeywordFragment = document::KeywordFragment;
using AnnotationFragment = document::AnnotationFragment;

class WindowsCatalogDialog : public ReaderCatalogPanel {
    Q_OBJECT
public:
    explicit WindowsCatalogDialog(QWidget* parent);
};

class CatalogDialog final : public document::CatalogDialog {
public:
    QCoro::Task<> show(PDFLogic& logic, QWidget* context) override;
};

}  // namespace iw::document::pdf
