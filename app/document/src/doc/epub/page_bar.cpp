/*
 * Binds the shared ReaderPageBar to the registered EPubLogic, which must exist by then.
 */
#include "document/doc/epub/page_bar.h"

#include "document/doc/epub/epub_logic.h"

#include "lib_base/dependency_registry.h"

namespace iw::document::epub {

PageBar::PageBar(QWidget* parent) : ReaderPageBar(*DependencyRegistry::instance().find<EPubLogic>(), parent) {}

}  // namespace iw::document::epub
