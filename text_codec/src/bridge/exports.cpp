// The library's C exports: each is a thin door into the bridge and never lets an exception out.

#include "text_codec/text_codec.h"

#include "bridge/dispatch.h"
#include "bridge/worker_pool.h"
#include "text_codec_content_hash.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Atomic because the host stores it on one thread while pool workers load it on others.
std::atomic<TcPostFunction> storedPost{nullptr};

}  // namespace

using text_codec::bridge::Entry;

extern "C" {

TEXT_CODEC_API TcResponse tc_dispatch_sync(int32_t function, uint8_t* request, int32_t capacity, int32_t length) {
    (void)capacity;
    // The capacity is not needed: length bounds the reading, and free takes only the pointer.
    return text_codec::bridge::serve(Entry::Sync, function, request, length);
}

TEXT_CODEC_API void tc_dispatch_async(int32_t function, int64_t port, uint8_t* request, int32_t capacity,
                                      int32_t length) {
    (void)capacity;
    try {
        // The job carries the raw pointer; serve takes ownership of it when the job runs.
        text_codec::bridge::runOnPool([function, port, request, length] {
            const TcResponse response = text_codec::bridge::serve(Entry::Async, function, request, length);
            // The posting function is looked up when the response is ready, not when the call is
            // queued. Without one, or with a null response, nothing is posted.
            if (const TcPostFunction post = storedPost.load(); post != nullptr && response.bytes != nullptr)
                post(port, response.bytes, response.length);
            // Freed right after posting, so the host has to copy the bytes during the call.
            text_codec::bridge::freeResponse(response);
        });
    } catch (...) {
        std::free(request);  // no job could be queued: nothing will answer this port
    }
}

TEXT_CODEC_API void tc_free_response(TcResponse response) { text_codec::bridge::freeResponse(response); }

TEXT_CODEC_API uint8_t* tc_buffer_new(int32_t length) {
    if (length < 0) return nullptr;
    // A length of 0 still allocates one byte, so that null is left to mean failure.
    return static_cast<uint8_t*>(std::calloc(std::size_t(length > 0 ? length : 1), 1));
}

TEXT_CODEC_API uint8_t* tc_buffer_resize(uint8_t* buffer, int32_t oldLength, int32_t newLength) {
    return text_codec::bridge::growBuffer(buffer, oldLength, newLength);
}

TEXT_CODEC_API int32_t tc_content_hash(void) { return TEXT_CODEC_CONTENT_HASH; }

TEXT_CODEC_API void tc_store_post_function(TcPostFunction post) { storedPost = post; }

TEXT_CODEC_API int64_t tc_init_port_api(const TcHostApi* api) {
    // Only the major version is checked; the table is not kept and its functions are not read.
    return api != nullptr && api->major == TC_HOST_API_MAJOR ? 0 : -1;
}

}  // extern "C"
