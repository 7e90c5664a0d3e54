#pragma once
// The bridge's worker pool for asynchronous calls: one thread per logical processor, made on
// first use and joined when the process exits.

#include <functional>

namespace text_codec::bridge {

void runOnPool(std::function<void()> job);

}  // namespace text_codec::bridge
