/*
 * Builds each thread's bindings on its first forThread call and destroys them when that thread
 * ends.
 */
#include "pdf_engine_binding/pdf_engine_bindings.h"

#include "native_library/log_writer.h"

namespace iw {

PdfEngineBindings::PdfEngineBindings() : library_(QString::fromLatin1(kLibraryName), handLogWriter) {}

PdfEngineBindings& PdfEngineBindings::forThread() {
    static thread_local PdfEngineBindings bindings;
    return bindings;
}

}  // namespace iw
