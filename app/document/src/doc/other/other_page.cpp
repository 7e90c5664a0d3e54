/*
 * Joins the OtherLogic reader to its page widget and its route. The route binding registers a lazy
 * factory for the logic, and the page constructor finds it and hands it to PagedReaderPage with
 * the callbacks that open the catalogue and make the page bar. The binding therefore has to run
 * before buildOtherPage.
 */
#include "document/doc/other/other_page.h"

#include "document/doc/other/other_logic.h"
#include "document/doc/other/page_bar.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"

namespace iw::document::other {

OtherPage::OtherPage(QString path, int lastPageCache, QWidget* parent)
    : PagedReaderPage(
          DependencyRegistry::instance().find<OtherLogic>(), std::move(path), lastPageCache,
          [](QWidget* context) { startDetached(DependencyRegistry::instance().find<OtherLogic>()->onCatalogClick(context)); },
          [](QWidget* body) { return new PageBar(body); }, parent),
      logic_(DependencyRegistry::instance().find<OtherLogic>()) {
    setObjectName(QStringLiteral("otherPage"));
}

void OtherBinding::dependencies() const {
    DependencyRegistry::instance().lazyPut<OtherLogic>([] { return std::make_shared<OtherLogic>(); });
}

QWidget* buildOtherPage(const QString& path, int lastPageCache) { return new OtherPage(path, lastPageCache); }

routing::RouteBinding otherRouteBinding() {
    return [] { OtherBinding().dependencies(); };
}

}  // namespace iw::document::other
