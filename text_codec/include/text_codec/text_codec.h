/*
 * libtext_codec.so: charset detection and decoding, the supported-encoding list, collation and
 * character classes, reached only through a message bridge. A caller serialises the arguments
 * of an operation (see value_codec.hpp) into a request buffer obtained from tc_buffer_new and
 * tc_buffer_resize, hands it with the operation's number to a dispatch entry, and reads back a
 * response that starts with an action byte (TC_ACTION_*). The call table is interface/functions.def.
 *
 * Threads: every export may be called from any thread; operations share no mutable state.
 */
#ifndef TEXT_CODEC_TEXT_CODEC_H
#define TEXT_CODEC_TEXT_CODEC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define TEXT_CODEC_STATIC_ASSERT static_assert
#else
#define TEXT_CODEC_STATIC_ASSERT _Static_assert
#endif

#if defined(TEXT_CODEC_BUILDING_LIBRARY)
#define TEXT_CODEC_API __attribute__((visibility("default")))
#else
#define TEXT_CODEC_API
#endif

/* Function numbers of the call table. */
enum TcFunction {
#define TC_FUNCTION(number, name, entry, result, arguments) TC_FUNCTION_##name = number,
#include "functions.def"
#undef TC_FUNCTION
};

/* The first byte of every response. 2 is the bridge's stream message; this library never sends it. */
enum TcAction { TC_ACTION_SUCCESS = 0, TC_ACTION_ERROR = 1, TC_ACTION_STREAM_CLOSED = 2, TC_ACTION_FATAL = 3 };

/* A response of the synchronous entry: owned by the library until tc_free_response. */
typedef struct TcResponse {
    uint8_t* bytes;
    int32_t length;
} TcResponse;

TEXT_CODEC_STATIC_ASSERT(sizeof(TcResponse) == 16, "TcResponse is 16 bytes");
TEXT_CODEC_STATIC_ASSERT(offsetof(TcResponse, length) == 8, "TcResponse.length at 8");

/* The host's function that posts a message to one of its ports; false when the port refused it.
 * The bytes are valid only during the call. */
typedef bool (*TcPostFunction)(int64_t port, const uint8_t* bytes, int32_t length);

/* The host's table of native interface functions, in the note library's shape: its version and
 * named entries ended by an entry whose name is null. */
#define TC_HOST_API_MAJOR 2

typedef struct TcHostApiEntry {
    const char* name;
    void (*function)(void);
} TcHostApiEntry;

typedef struct TcHostApi {
    int32_t major;
    int32_t minor;
    const TcHostApiEntry* functions;
} TcHostApi;

/* Runs a synchronous operation; the library takes the request buffer. */
TEXT_CODEC_API TcResponse tc_dispatch_sync(int32_t function, uint8_t* request, int32_t capacity, int32_t length);
/* Queues an asynchronous operation (init_app only) and returns at once; its response is posted
 * to the port through the stored posting function. The library takes the request buffer. */
TEXT_CODEC_API void tc_dispatch_async(int32_t function, int64_t port, uint8_t* request, int32_t capacity,
                                      int32_t length);
TEXT_CODEC_API void tc_free_response(TcResponse response);
/* A zero-filled request buffer of that many bytes. */
TEXT_CODEC_API uint8_t* tc_buffer_new(int32_t length);
/* The buffer grown or shrunk, bytes kept and new ones zero-filled; the old pointer is invalid. */
TEXT_CODEC_API uint8_t* tc_buffer_resize(uint8_t* buffer, int32_t oldLength, int32_t newLength);
/* Identifies the call table the library was built from. */
TEXT_CODEC_API int32_t tc_content_hash(void);
TEXT_CODEC_API void tc_store_post_function(TcPostFunction post);
/* 0, or -1 when the table's major version is not TC_HOST_API_MAJOR. */
TEXT_CODEC_API int64_t tc_init_port_api(const TcHostApi* api);

#ifdef __cplusplus
}
#endif

#endif
