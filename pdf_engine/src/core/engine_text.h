#pragma once

#include <mupdf/fitz.h>

namespace pdf_engine {

// A malloc'd copy of a text the engine allocated (null counts as ""), which is freed; raises an
// engine error when there is no memory. Callers release the copy with free().
char* heapCopyOfEngineText(fz_context* ctx, char* engineText);

}  // namespace pdf_engine
