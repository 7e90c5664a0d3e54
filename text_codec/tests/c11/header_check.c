/* Compiled as strict C11 with warnings as errors: the public header must stay plain C and its
 * exports callable from C. */
#include "text_codec/text_codec.h"

int text_codec_header_is_c11(void);
int text_codec_header_is_c11(void) {
    TcResponse (*dispatch)(int32_t, uint8_t*, int32_t, int32_t) = tc_dispatch_sync;
    int64_t (*bindPorts)(const TcHostApi*) = tc_init_port_api;
    TcResponse response = {NULL, 0};
    return (dispatch != NULL) + (bindPorts != NULL) + response.length + TC_FUNCTION_greet - TC_ACTION_FATAL - 6;
}
