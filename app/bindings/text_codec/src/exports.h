#pragma once
// The library's exports as the binding holds them: the open library and each function looked
// up by name on first use.

#include "text_codec/text_codec.h"
#include "text_codec_binding/text_codec_lib.h"

#include "native_library/thread_library.h"

namespace text_codec {

struct TextCodecLibApi::Exports {
    explicit Exports(QString fileName) : library(std::move(fileName)) {}

    iw::ThreadLibrary library;
    iw::LibrarySymbol<decltype(&::tc_dispatch_sync)> dispatchSync{"tc_dispatch_sync"};
    iw::LibrarySymbol<decltype(&::tc_dispatch_async)> dispatchAsync{"tc_dispatch_async"};
    iw::LibrarySymbol<decltype(&::tc_free_response)> freeResponse{"tc_free_response"};
    iw::LibrarySymbol<decltype(&::tc_buffer_new)> bufferNew{"tc_buffer_new"};
    iw::LibrarySymbol<decltype(&::tc_buffer_resize)> bufferResize{"tc_buffer_resize"};
    iw::LibrarySymbol<decltype(&::tc_content_hash)> contentHash{"tc_content_hash"};
    iw::LibrarySymbol<decltype(&::tc_store_post_function)> storePostFunction{"tc_store_post_function"};
    iw::LibrarySymbol<decltype(&::tc_init_port_api)> initPortApi{"tc_init_port_api"};
};

// Reads a response: its action byte, then the success payload, or throws what the action means.
// `hasErrorText` is false for an operation without an error payload.
template <class Result>
Result decodeResponse(const std::uint8_t* bytes, std::int32_t length, bool hasErrorText);

}  // namespace text_codec
