#include "epub_engine_binding/epub_engine_bindings.h"

#include "native_library/log_writer.h"

namespace iw {

EpubEngineBindings::EpubEngineBindings() : library_(QString::fromLatin1(kLibraryName), handLogWriter) {}

EpubEngineBindings& EpubEngineBindings::forThread() {
    static thread_local EpubEngineBindings bindings;
    return bindings;
}

}  // namespace iw
