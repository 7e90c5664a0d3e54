/*
 * Moves text from the engine's allocator to malloc.
 */
#include "engine_text.h"

#include <cstring>

namespace pdf_engine {

char* heapCopyOfEngineText(fz_context* ctx, char* engineText) {
    char* copy = strdup(engineText ? engineText : "");
    // Freed before the throw, which would otherwise jump past it and leak the engine's text.
    fz_free(ctx, engineText);
    if (!copy) fz_throw(ctx, FZ_ERROR_MEMORY, "Memory allocation failed");
    return copy;
}

}  // namespace pdf_engine
