#pragma once
// The library's side of the host runtime: the post entry taken from the host's published
// table by InitHostApiDL, through which the asynchronous exports send their one result to a
// port of the host. Kept for the life of the process; readable from any thread.

#include "notecore/notecore.h"

#include <cstdint>
#include <string>

namespace notecore {

// Takes the "post_message" entry of a table of major version NOTECORE_HOST_API_MAJOR: 0. For
// a null table, another major version or a table without that entry: -1, and what was taken
// before stays.
std::int32_t takeHostApi(const NotecoreHostApi* api);
// The entry taken, or null.
NotecoreHostPostMessage hostPostMessage();

// Post a truth value or a text to the port; false when no entry was taken or the host refused.
bool postToHost(std::int64_t port, bool value);
bool postToHost(std::int64_t port, const std::string& text);

}  // namespace notecore
