#include "epub_engine_binding/epub_engine_bindings.h"

namespace iw {

EpubEngineBindings::EpubEngineBindings() : library_(QString::fromLatin1(kLibraryName)) {}

EpubEngineBindings& EpubEngineBindings::forThread() {
    static thread_local EpubEngineBindings bindings;
    return bindings;
}

}  // namespace iw
