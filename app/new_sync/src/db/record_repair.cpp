#include "db/record_repair.h"

#include "new_sync/db/time_util.h"
#include "new_sync/utils/sync_paths.h"

#include <algorithm>

namespace iw::file_sync::repair {
namespace {

std::optional<QString> normalized(const std::optional<QString>& path) {
    return path ? std::optional<QString>(normalizePath(*path)) : std::nullopt;
}

bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

int duplicateScore(const SyncRecord& record) {
    int score = 0;
    if (hasSyncRecord(record)) score += 100;
    if (hasText(record.lastMd5)) score += 10;
    if (record.lastSize) score += 5;
    if (record.eventType == db::FileEventType::noChange) score += 3;
    if (record.eventType != db::FileEventType::create) score += 2;
    return score;
}

SyncRecord pickBestDuplicate(const SyncRecords& records) {
    return *std::min_element(records.begin(), records.end(), [](const SyncRecord& a, const SyncRecord& b) {
        const int scoreA = duplicateScore(a);
        const int scoreB = duplicateScore(b);
        return scoreA != scoreB ? scoreA > scoreB : a.id < b.id;
    });
}

SyncRecord mergeDuplicateFields(const SyncRecords& records, SyncRecord kept) {
    for (const SyncRecord& other : records) {
        if (other.id == kept.id) continue;
        if (!hasText(kept.serverId) && hasText(other.serverId)) kept.serverId = other.serverId;
        if (!hasText(kept.lastMd5) && hasText(other.lastMd5)) kept.lastMd5 = other.lastMd5;
        if (!kept.lastSize && other.lastSize) kept.lastSize = other.lastSize;
        if (!kept.lastModified && other.lastModified) kept.lastModified = other.lastModified;
    }
    return kept;
}

SyncRecord normalizeEntityPaths(SyncRecord record, const std::optional<QString>& path) {
    record.path = path ? path : normalized(record.path);
    record.deletePath = normalized(record.deletePath);
    record.lastPath = normalized(record.lastPath);
    record.serverPath = normalized(record.serverPath);
    return record;
}

bool pathsNormal(const SyncRecord& record) {
    const auto normal = [](const std::optional<QString>& path) { return !path || normalizePath(*path) == *path; };
    return normal(record.path) && normal(record.deletePath) && normal(record.lastPath) && normal(record.serverPath);
}

bool entityPathsChanged(const SyncRecord& a, const SyncRecord& b) {
    return a.path != b.path || a.deletePath != b.deletePath || a.lastPath != b.lastPath || a.serverPath != b.serverPath ||
           a.serverId != b.serverId || a.lastMd5 != b.lastMd5 || a.lastSize != b.lastSize || a.lastModified != b.lastModified;
}

SyncCompanion createEntityByJson(const QString& relativePath, bool isFile, const BackedUpFields& fields) {
    SyncCompanion companion;
    companion.path = std::optional<QString>(relativePath);
    companion.serverId = std::optional<QString>(fields.serverId);
    companion.eventType = std::optional<db::FileEventType>(fields.eventType);
    companion.isFile = isFile;
    companion.lastPath = fields.lastPath;
    companion.deletePath = fields.deletePath;
    companion.lastSize = fields.lastSize;
    companion.lastModified = fields.lastModified;
    companion.lastMd5 = fields.lastMd5;
    companion.serverPath = fields.serverPath;
    companion.eventTime = time_util::utcTime();
    return companion;
}

}  // namespace iw::file_sync::repair
