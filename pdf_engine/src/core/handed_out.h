#pragma once
// Objects handed to the caller are noted in the context ledger; their releases drop them in
// the context they were made in, whatever became of the instance since.

#include "context_ledger.h"
#include "export_frame.h"

namespace pdf_engine {

// Notes the object (when not null) as held in ctx and returns it; on a failure to note it the
// object is dropped again and the failure rethrown.
template <typename Object>
Object* handOut(fz_context* ctx, Object* object, void (*drop)(fz_context*, Object*)) {
    if (!object) return nullptr;
    try {
        holdObject(ctx, object);
    } catch (...) {
        drop(ctx, object);
        throw;
    }
    return object;
}

// Drops an object that handOut gave out: "error: %s\n" should the drop raise. An object the
// ledger does not hold (null, released already, not ours) is left alone.
template <typename Object>
void releaseHandedOut(const char* name, Object* object, void (*drop)(fz_context*, Object*)) {
    shielded(name, [&] {
        fz_context* ctx = takeObject(object);
        if (!ctx) return;
        EngineCall call(ctx);
        if (!call.attempt([&] { drop(ctx, object); })) errorLine("error: %s\n", call.message());
        objectDropped(ctx);
    });
}

}  // namespace pdf_engine
