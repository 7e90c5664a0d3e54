#pragma once
// The CBZ and XPS reader's catalogue: the readers' catalogue over the CBZ and XPS side-panel controllers and
// the registry's OtherLogic; the keyword panel starts in page order at every opening.

#include "document/doc/reader/reader_catalog.h"

namespace iw::document::other {

using TocFragment = document::TocFragment;
using KeywordFragment = document::KeywordFragment;
using AnnotationFragment = document::AnnotationFragment;

class WindowsCatalogDialog : public ReaderCatalogPanel {
    Q_OBJECT
public:
    explicit WindowsCatalogDialog(QWidget* parent);
};

struct CatalogDialog {
    static QCoro::Task<> show(QWidget* context);
};

}  // namespace iw::document::other
