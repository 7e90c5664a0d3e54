#pragma once
// The EPUB reader screen, route "/doc_epubView": the shared reader screen over the registry's
// EPubLogic, which it gives the book's path and the page to open at. Its binding (EPubBinding)
// puts a lazy builder of the controller into the registry; it goes with the route.

#include "document/doc/reader/paged_reader_page.h"

#include "lib_base/routing/route_entry.h"

namespace iw::document::epub {

class EPubLogic;

class EPubPage : public PagedReaderPage {
    Q_OBJECT
public:
    EPubPage(QString path, int lastPageCache, QWidget* parent = nullptr);
    EPubLogic& logic() const { return *logic_; }

private:
    std::shared_ptr<EPubLogic> logic_;
};

struct EPubBinding {
    void dependencies() const;
};

QWidget* buildEPubPage(const QString& path, int lastPageCache);
routing::RouteBinding epubRouteBinding();

}  // namespace iw::document::epub
