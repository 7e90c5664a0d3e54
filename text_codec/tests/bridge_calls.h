#pragma once
// Calls through the bridge's C exports as the application makes them: a request written into a
// library buffer, the synchronous entry, and the response's bytes copied out.

#include "text_codec/text_codec.h"
#include "text_codec/value_codec.hpp"

#include <cstdint>
#include <vector>

namespace text_codec::test {

using Bytes = std::vector<std::uint8_t>;

template <class... Arguments>
Bytes callSync(std::int32_t function, const Arguments&... arguments) {
    wire::Writer request(tc_buffer_new(8), 8, tc_buffer_resize);
    (request.put(arguments), ...);
    const std::int32_t capacity = request.capacity(), length = request.length();
    const TcResponse response = tc_dispatch_sync(function, request.release(), capacity, length);
    Bytes bytes(response.bytes, response.bytes + response.length);
    tc_free_response(response);
    return bytes;
}

// The response's payload read as T after checking its action byte.
template <class T>
T payloadOf(const Bytes& response, std::uint8_t action = TC_ACTION_SUCCESS) {
    wire::Reader reader(response.data(), response.size());
    if (reader.get<std::uint8_t>() != action) throw std::runtime_error("unexpected action");
    return reader.get<T>();
}

}  // namespace text_codec::test
