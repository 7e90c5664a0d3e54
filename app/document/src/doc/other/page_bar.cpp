/*
 * Binds the shared ReaderPageBar to the registered OtherLogic, which must exist by then.
 */
#include "document/doc/other/page_bar.h"

#include "document/doc/other/other_logic.h"

#include "lib_base/dependency_registry.h"

namespace iw::document::other {

PageBar::PageBar(QWidget* parent) : ReaderPageBar(*DependencyRegistry::instance().find<OtherLogic>(), parent) {}

}  // namespace iw::document::other
