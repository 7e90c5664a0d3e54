#pragma once
// Which engine context each object handed to a caller (a page, structured text, a link list,
// an outline) was made in. A teardown or clearMuPDF retires its context instead of dropping it
// while such objects are held; the release of the last one drops the context. So a caller's
// releasePage after a failed render finds its context alive, and releasing needs no instance.
// Thread-safe: instances of different threads share the ledger.

#include <mupdf/fitz.h>

namespace pdf_engine {

// Starts keeping count of a new context.
void adoptContext(fz_context* ctx);
// Drops the context now when nothing made in it is held, else when the last object goes.
void retireContext(fz_context* ctx);
// Notes one more hold of an object made in ctx (an object handed out twice counts twice).
// Throws std::bad_alloc.
void holdObject(fz_context* ctx, const void* object);
// Ends one hold of an object: its context, or null for an object the ledger does not know.
fz_context* takeObject(const void* object);
// After the object of takeObject was dropped: drops a retired context whose last object it was.
void objectDropped(fz_context* ctx);

}  // namespace pdf_engine
