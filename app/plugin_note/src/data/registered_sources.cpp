/*
 * Frees the engine instance together with its PdfDataSource, unless the handle is null.
 */
#include <plugin_note/data/registered_sources.h>

namespace iw::note {

PdfDataSource::~PdfDataSource() {
    if (engine_ != nullptr) pdf_engine::freePdfInst(engine_);
}

}  // namespace iw::note
