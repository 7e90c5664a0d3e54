/*
 * Starts the loads behind the contents, keyword and annotation parts of the EPUB catalogue. Each
 * onReady gives startLoader a callable that looks the reader up when it runs, so no controller
 * holds the reader. Contents and keywords are loaded into the controller passed along, annotations
 * without one.
 */
#include "document/doc/epub/controller/epub_mark_controllers.h"

#include "document/doc/epub/epub_logic.h"

#include "lib_base/guarded_context.h"

namespace iw::document::epub {
namespace {

// The reader is registered while its panels live.
std::shared_ptr<EPubLogic> reader() { return DependencyRegistry::instance().find<EPubLogic>(); }

}  // namespace

void EPUBMarkTocController::onReady() {
    startLoader([this] { return reader()->loadToc(*this); }, QStringLiteral("EPUBMarkTocController"));
}

void EPUBMarkKeywordController::onReady() {
    startLoader([this] { return thenGroup(reader()->loadKeyword(*this), QStringLiteral("EPUBMarkKeywordController onReady() xxxx ")); },
                QStringLiteral("EPUBMarkKeywordController"));
}

void EPUBMarkAnnotationController::onReady() {
    startLoader([] { return reader()->loadMarkAnnotation(); }, QStringLiteral("EPUBMarkAnnotationController"));
}

}  // namespace iw::document::epub
