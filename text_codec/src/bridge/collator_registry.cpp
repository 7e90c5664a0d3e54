/*
 * Keeps one process-wide table of ICU collators, made on first use, and forwards registration,
 * lookup and release to it; the table's own mutex covers concurrent callers.
 */
#include "bridge/collator_registry.h"

#include "bridge/handle_registry.h"

namespace text_codec::bridge {
namespace {

HandleRegistry<const icu::Collator>& registry() {
    static HandleRegistry<const icu::Collator> instance;
    return instance;
}

}  // namespace

std::uint64_t registerCollator(SharedCollator collator) { return registry().add(std::move(collator)); }

SharedCollator findCollator(std::uint64_t handle) { return registry().find(handle); }

void releaseCollator(std::uint64_t handle) { registry().release(handle); }

}  // namespace text_codec::bridge
