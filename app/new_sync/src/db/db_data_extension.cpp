/*
 * Answers whether a record has a non-empty server id, and its absolute disk path if it has a path.
 */
#include "new_sync/db/db_data_extension.h"

#include "new_sync/utils/sync_paths.h"

namespace iw::file_sync {

bool hasSyncRecord(const SyncRecord& record) { return record.serverId && !record.serverId->isEmpty(); }

std::optional<QString> filePath(const SyncRecord& record) {
    if (!record.path || record.path->isEmpty()) return std::nullopt;
    return absolutePath(*record.path);
}

}  // namespace iw::file_sync
