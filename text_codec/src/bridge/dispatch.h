#pragma once
// Serving one call: the request's arguments read in table order, the operation run inside the
// guard, and the response serialised as an action byte and its payload.

#include "text_codec/text_codec.h"

#include <cstdint>

namespace text_codec::bridge {

enum class Entry { Sync, Async };

// Takes the request buffer (freed once its arguments are read) and answers a response that the
// caller frees with freeResponse. Never throws: anything that escapes is a fatal response.
TcResponse serve(Entry entry, std::int32_t function, std::uint8_t* request, std::int32_t length);
void freeResponse(TcResponse response);

// The library's allocator for request and response buffers: zero-filled growth.
std::uint8_t* growBuffer(std::uint8_t* buffer, std::int32_t oldLength, std::int32_t newLength);

}  // namespace text_codec::bridge
