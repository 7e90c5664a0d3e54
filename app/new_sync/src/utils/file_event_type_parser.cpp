/*
 * Turns an event name back into its type by comparing it with the name of each type listed here.
 */
#include "new_sync/utils/file_event_type_parser.h"

namespace iw::file_sync::FileEventTypeParser {

db::FileEventType fromString(const QString& text) {
    using db::FileEventType;
    for (const FileEventType type : {FileEventType::create, FileEventType::delete_, FileEventType::modify, FileEventType::rename,
                                     FileEventType::move, FileEventType::closeWrite, FileEventType::moveModify,
                                     FileEventType::noChange, FileEventType::cloud, FileEventType::cloudCopy})
        if (db::fileEventTypeName(type) == text) return type;
    // Unknown text reads as noChange instead of failing, and so would the name of a type left out
    // of the list above.
    return FileEventType::noChange;
}

}  // namespace iw::file_sync::FileEventTypeParser
