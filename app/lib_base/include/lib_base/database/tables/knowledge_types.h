#pragma once
// What the two knowledge tables share: the local edit state and the sync status of a row, and
// their converters (stored as the value's position; a stored integer without a value fails the
// read). The time converter is DateTimeWithMillisecondsConverter.

#include "lib_base/database/sql_value.h"

#include <QString>

namespace iw::db {

enum class KnowledgeRecordState { normal, deleted, added, modified };
enum class KnowledgeSyncStatus { unsynced, synced };

// "KnowledgeRecordState.added", "KnowledgeSyncStatus.synced".
QString fieldText(KnowledgeRecordState state);
QString fieldText(KnowledgeSyncStatus status);

struct KnowledgeRecordStateConverter {
    static std::int64_t toSql(KnowledgeRecordState state) { return static_cast<std::int64_t>(state); }
    // Throws RowReadError for a position without a value (4, -1).
    static KnowledgeRecordState fromSql(std::int64_t stored);
};
struct KnowledgeSyncStatusConverter {
    static std::int64_t toSql(KnowledgeSyncStatus status) { return static_cast<std::int64_t>(status); }
    static KnowledgeSyncStatus fromSql(std::int64_t stored);
};

// The converters as the generic row reading finds them.
inline KnowledgeRecordState enumFromSql(std::int64_t stored, KnowledgeRecordState*) {
    return KnowledgeRecordStateConverter::fromSql(stored);
}
inline KnowledgeSyncStatus enumFromSql(std::int64_t stored, KnowledgeSyncStatus*) {
    return KnowledgeSyncStatusConverter::fromSql(stored);
}

}  // namespace iw::db
