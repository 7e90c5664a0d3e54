/*
 * Starts the loads behind the contents, keyword and annotation parts of the OtherLogic catalogue.
 * The reader is looked up when a loader runs, not when the controller is made. Keywords pass
 * through thenGroup after loading, here with an empty text as its second argument.
 */
#include "document/doc/other/controller/other_mark_controllers.h"

#include "document/doc/other/other_logic.h"

#include "lib_base/guarded_context.h"

namespace iw::document::other {
namespace {

// The reader is registered while its panels live.
std::shared_ptr<OtherLogic> reader() { return DependencyRegistry::instance().find<OtherLogic>(); }

}  // namespace

void OtherMarkTocController::onReady() {
    startLoader([this] { return reader()->loadToc(*this); }, QStringLiteral("OtherMarkTocController"));
}

void OtherMarkKeywordController::onReady() {
    startLoader([this] { return thenGroup(reader()->loadKeyword(*this), QString()); },
                QStringLiteral("OtherMarkKeywordController"));
}

void OtherMarkAnnotationController::onReady() {
    startLoader([] { return reader()->loadMarkAnnotation(); }, QStringLiteral("OtherMarkAnnotationController"));
}

}  // namespace iw::document::other
