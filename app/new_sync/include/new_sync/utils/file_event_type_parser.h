#pragma once
// Reads a change kind back from its stored name, as the JSON backups keep it.

#include "lib_base/database/tables/file_sync_info.h"

#include <QString>

namespace iw::file_sync::FileEventTypeParser {

// The kind whose name equals the text exactly; noChange for any other text.
db::FileEventType fromString(const QString& text);

}  // namespace iw::file_sync::FileEventTypeParser
