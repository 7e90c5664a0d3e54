#pragma once
// The CBZ and XPS reader's page bar: the shared reader bar driving the registry's OtherLogic.

#include "document/doc/reader/reader_page_bar.h"

namespace iw::document::other {

class PageBar : public ReaderPageBar {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent);
};

}  // namespace iw::document::other
