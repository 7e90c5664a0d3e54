#pragma once
// The host table our native libraries take through InitHostApiDL: major version
// NOTECORE_HOST_API_MAJOR and the entry "post_message", through which a library posts one
// message to a ReceivePort from any thread.

#include <notecore/notecore.h>

#include <cstdint>

namespace iw {

// The process's table; it lives as long as the process.
const NotecoreHostApi* hostApi();

// The "post_message" entry: copies the message (a bool, or a text valid only during the call)
// and queues it to the port; false, dropping it, for an unknown or closed port, a null message
// or an unknown type.
bool postHostMessage(std::int64_t port, const NotecoreHostMessage* message);

}  // namespace iw
