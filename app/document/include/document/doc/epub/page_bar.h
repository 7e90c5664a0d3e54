#pragma once
// The EPUB reader's page bar: the shared reader bar driving the registry's EPubLogic.

#include "document/doc/reader/reader_page_bar.h"

namespace iw::document::epub {

class PageBar : public ReaderPageBar {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent);
};

}  // namespace iw::document::epub
