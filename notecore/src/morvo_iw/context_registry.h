#pragma once
// The processing contexts handed out through the C interface. A caller holds a context only as
// an opaque id: never 0, never reused within the process, and never the object's address, so a
// stale or made-up id is refused instead of dereferenced. The registry owns the contexts
// through shared ownership: whoever looks a context up (a running upgrade on its own thread,
// say) keeps it alive even when freeCommon removes its entry meanwhile. Thread-safe.

#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <memory>

namespace notecore {

using ContextHandle = std::int64_t;

// Registers the context under a new id.
ContextHandle registerContext(std::shared_ptr<IwCommon> context);
// The context of the id; null for 0, an unknown or a removed id.
std::shared_ptr<IwCommon> findContext(ContextHandle handle);
// Removes the id's entry and hands the context back (null when there was none), so the
// caller decides where its last owner lets go.
std::shared_ptr<IwCommon> unregisterContext(ContextHandle handle);

// findContext, with an ERROR line naming the export for an id that has no context.
std::shared_ptr<IwCommon> lookUpContext(ContextHandle handle, const char* exportName);

}  // namespace notecore
