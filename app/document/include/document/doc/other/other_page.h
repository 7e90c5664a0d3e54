#pragma once
// The CBZ and XPS reader screen, route "/doc_otherView": the shared reader screen over the registry's
// OtherLogic, which it gives the document's path and the page to open at. Its binding (OtherBinding)
// puts a lazy builder of the controller into the registry; it goes with the route.

#include "document/doc/reader/paged_reader_page.h"

#include "lib_base/routing/route_entry.h"

namespace iw::document::other {

class OtherLogic;

class OtherPage : public PagedReaderPage {
    Q_OBJECT
public:
    OtherPage(QString path, int lastPageCache, QWidget* parent = nullptr);
    OtherLogic& logic() const { return *logic_; }

private:
    std::shared_ptr<OtherLogic> logic_;
};

struct OtherBinding {
    void dependencies() const;
};

QWidget* buildOtherPage(const QString& path, int lastPageCache);
routing::RouteBinding otherRouteBinding();

}  // namespace iw::document::other
