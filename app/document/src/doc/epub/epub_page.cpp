/*
 * Joins the EPUB reader to its page widget and its route. The route binding registers a lazy
 * factory for EPubLogic, and building the page then finds that logic and hands it to
 * PagedReaderPage with the path, the cached last page, a catalogue opener and a page bar. The
 * binding therefore has to run before buildEPubPage.
 */
#include "document/doc/epub/epub_page.h"

#include "document/doc/epub/epub_logic.h"
#include "document/doc/epub/page_bar.h"

#include "lib_base/alog.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"

namespace iw::document::epub {

EPubPage::EPubPage(QString path, int lastPageCache, QWidget* parent)
    : PagedReaderPage(
          DependencyRegistry::instance().find<EPubLogic>(), std::move(path), lastPageCache,
          [](QWidget* context) { startDetached(DependencyRegistry::instance().find<EPubLogic>()->onCatalogClick(context)); },
          [](QWidget* body) { return new PageBar(body); }, parent),
      logic_(DependencyRegistry::instance().find<EPubLogic>()) {
    setObjectName(QStringLiteral("epubPage"));
    ALog(QStringLiteral("EPubPage build()"));
}

void EPubBinding::dependencies() const {
    DependencyRegistry::instance().lazyPut<EPubLogic>([] { return std::make_shared<EPubLogic>(); });
}

QWidget* buildEPubPage(const QString& path, int lastPageCache) { return new EPubPage(path, lastPageCache); }

routing::RouteBinding epubRouteBinding() {
    return [] { EPubBinding().dependencies(); };
}

}  // namespace iw::document::epub
