#pragma once
// Live collators by handle. Handles are opaque ids from 1, never reused, so a handle that was
// freed or never made is refused instead of being taken for an address.

#include <unicode/coll.h>

#include <cstdint>
#include <memory>

namespace text_codec::bridge {

using SharedCollator = std::shared_ptr<const icu::Collator>;

std::uint64_t registerCollator(SharedCollator collator);
// Null for an unknown handle. The collator stays alive while the caller holds it.
SharedCollator findCollator(std::uint64_t handle);
// Does nothing for an unknown handle.
void releaseCollator(std::uint64_t handle);

}  // namespace text_codec::bridge
