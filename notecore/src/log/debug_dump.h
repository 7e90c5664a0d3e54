#pragma once
// The debug dump: extra diagnostic lines that later parts of the library (stroke lists, layer
// images, directory creation) write while one process-wide switch is on. The switch is on from
// the start of the process; each thread collects its own pending text.

#include <cstdint>
#include <string_view>

namespace notecore {

bool debugDumpEnabled();
void setDebugDumpEnabled(bool enabled);

// While the dump is on, appends key ":" value to the calling thread's pending text; with flush
// set, logs "DEBUGLOG(<file name>:<line>) <pending text>" at INFO and empties the pending text.
// Callable from any thread.
void DEBUGLOG(std::string_view file, std::int32_t line, bool flush, std::string_view key, std::string_view value);

}  // namespace notecore
