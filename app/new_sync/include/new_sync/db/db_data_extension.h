#pragma once
// Small helpers on sync-state records.

#include "lib_base/database/tables/file_sync_info.h"

#include <QString>

#include <optional>

namespace iw::file_sync {

using SyncRecord = db::FileSyncInfoData;
using SyncRecords = std::vector<db::FileSyncInfoData>;
using SyncCompanion = db::FileSyncInfoCompanion;

// The record was synced: its server id is present and not empty.
bool hasSyncRecord(const SyncRecord& record);
// The disk path of the record's path under the sync root; none for a null or empty path.
std::optional<QString> filePath(const SyncRecord& record);

}  // namespace iw::file_sync
