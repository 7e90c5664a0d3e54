#include "pdf_engine_binding/pdf_engine_bindings.h"

namespace iw {

PdfEngineBindings::PdfEngineBindings() : library_(QString::fromLatin1(kLibraryName)) {}

PdfEngineBindings& PdfEngineBindings::forThread() {
    static thread_local PdfEngineBindings bindings;
    return bindings;
}

}  // namespace iw
