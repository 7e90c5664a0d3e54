#pragma once
// Pure steps of the start-up repair: choosing one of several records of a path, filling its
// gaps from the others, and the companion of a record taken from a backup.

#include "new_sync/db/db_data_extension.h"

#include <QDateTime>

namespace iw::file_sync::repair {

// 100 for a server id, 10 for an MD5, 5 for a size, 3 for noChange, 2 for any kind but create.
int duplicateScore(const SyncRecord& record);
// The highest score, the lower id on equal scores. records: two or more.
SyncRecord pickBestDuplicate(const SyncRecords& records);
// The kept record with its empty server id, MD5, size and time taken from the first other
// record that has one.
SyncRecord mergeDuplicateFields(const SyncRecords& records, SyncRecord kept);
// The record with its path (the given one, else its own) and its delete, last and server paths
// normalised.
SyncRecord normalizeEntityPaths(SyncRecord record, const std::optional<QString>& path);
// Every path of the record is normalised already: normalizeEntityPaths would change nothing.
bool pathsNormal(const SyncRecord& record);
// The two differ in a path, the server id, the MD5, the size or the time.
bool entityPathsChanged(const SyncRecord& a, const SyncRecord& b);

struct BackedUpFields {
    QString serverId;
    db::FileEventType eventType;
    std::optional<QString> lastPath;
    std::optional<QString> deletePath;
    std::optional<std::int64_t> lastSize;
    std::optional<QDateTime> lastModified;
    std::optional<QString> lastMd5;
    std::optional<QString> serverPath;
};
// An insert companion with the path, is-file, these fields and now; id, isSync, cachedPath and
// syncStatus absent.
SyncCompanion createEntityByJson(const QString& relativePath, bool isFile, const BackedUpFields& fields);

}  // namespace iw::file_sync::repair
