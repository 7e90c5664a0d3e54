#pragma once
// The knowledge package's log: debug lines in the "knowledge" module's daily file.

#include "lib_base/alog.h"

#include <source_location>

namespace iw::knowledge_base {

// Writes the message and gives the line written.
LogLine logd(LogMessage message, std::source_location where = std::source_location::current());

}  // namespace iw::knowledge_base
