#include "new_sync/file_compare/file_status_parser.h"

#include "new_sync/utils/delete_marker.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

namespace iw::file_sync {
namespace {

using db::FileEventType;

bool hasPath(const std::optional<QString>& path) { return path && !path->isEmpty(); }

// Moved when the last path differs from the other side's path; a record without a last path
// counts as moved unless the move ordering parked it under the delete marker.
bool moved(const SyncRecord& record, const std::optional<QString>& otherPath) {
    if (record.lastPath && !record.lastPath->trimmed().isEmpty()) return !pathsEqual(record.lastPath, otherPath);
    return !containsDeleteFlag(record.path) && !containsDeleteFlag(record.deletePath);
}

FileEventType combine(bool isMoved, bool isModified) {
    if (isMoved && isModified) return FileEventType::moveModify;
    if (isMoved) return FileEventType::move;
    if (isModified) return FileEventType::modify;
    return FileEventType::noChange;
}

std::optional<qint64> wholeSeconds(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return std::nullopt;
    return time->toSecsSinceEpoch();
}

FileEventType asMove(FileEventType kind) { return kind == FileEventType::moveModify ? FileEventType::move : kind; }

bool wants(std::optional<OperationType> wanted, OperationType type) { return !wanted || *wanted == type; }

// The parsers over what may be absent, read in place: the full sync classifies every record.
FileEventType localKindOf(const SyncRecord* record, const LocalItemState& local, bool cloudDelete) {
    if (!record) return FileEventType::noChange;
    if (!hasPath(record->path)) return FileEventType::delete_;
    if (!hasSyncRecord(*record) && record->isFile && local.exists) return FileEventType::create;
    if (cloudDelete && record->isFile && !local.exists) return FileEventType::delete_;
    const bool isMoved = moved(*record, record->path);
    bool isModified = false;
    if (record->isFile && local.exists) {
        isModified = record->lastSize != local.size || wholeSeconds(record->lastModified) != wholeSeconds(local.modified);
    }
    return combine(isMoved, isModified);
}

FileEventType cloudKindOf(const CloudResult* entry, const SyncRecord* record, bool isCopy) {
    if (!entry) return FileEventType::delete_;
    if (!record) return FileEventType::create;
    if (isCopy) return FileEventType::cloudCopy;
    const bool isMoved = moved(*record, entry->path);
    if (!entry->isFile) throw SyncException(ErrorCode::UNKNOWN, entry->path, QStringLiteral("cloud entry without its kind"));
    const bool isModified = *entry->isFile && record->lastMd5 != entry->md5;
    return combine(isMoved, isModified);
}

template <class T>
const T* pointerTo(const std::optional<T>& value) {
    return value ? &*value : nullptr;
}

}  // namespace

LocalItemState readLocalState(const SyncRecord& record) {
    const std::optional<QString> place = filePath(record);
    if (!place) return {};
    const LocalEntity found = entityOnDisk(*place);
    const bool exists = record.isFile ? found.isFile() : found.isDirectory();
    if (!exists) return {};
    return {.exists = true, .size = lengthSync(found), .modified = lastModifiedSync(found)};
}

bool placeUnchanged(const QString& diskPath, const LocalItemState& seen) {
    const LocalEntity found = entityOnDisk(diskPath);
    if (!found.isFile()) return !seen.exists && !found.isDirectory();
    return seen.exists && lengthSync(found) == seen.size && lastModifiedSync(found) == seen.modified;
}

FileEventType parseLocalFile(const std::optional<SyncRecord>& record, const LocalItemState& local, bool cloudDelete) {
    return localKindOf(pointerTo(record), local, cloudDelete);
}

FileEventType parseCloudFile(const std::optional<CloudResult>& entry, const std::optional<SyncRecord>& record, bool isCopy) {
    return cloudKindOf(pointerTo(entry), pointerTo(record), isCopy);
}

QString deleteMarkerOf(const QString& text) { return withDeleteMarker(text); }

bool containsDeleteFlag(const std::optional<QString>& text) { return text && carriesDeleteMarker(*text); }

std::optional<FileOperation> compareOperation(const std::optional<CloudResult>& entry, const std::optional<SyncRecord>& record,
                                              std::optional<OperationType> wanted, const LocalItemState& local) {
    return compareOperation(pointerTo(entry), pointerTo(record), wanted, local);
}

std::optional<FileOperation> compareOperation(const CloudResult* entry, const SyncRecord* record, std::optional<OperationType> wanted,
                                              const LocalItemState& local) {
    if (!record) return std::nullopt;
    const FileEventType localKind = localKindOf(record, local, false);
    const FileEventType cloudKind = cloudKindOf(entry, record, false);
    const bool wantsDelete = wants(wanted, OperationType::delete_);
    if (localKind == FileEventType::delete_ && cloudKind == FileEventType::noChange && wantsDelete) {
        const QString path = entry->path.value_or(QString());
        return FileOperation(OperationType::delete_, OperationSource::cloud, path, path, entry->serverId);
    }
    if (cloudKind == FileEventType::delete_ && (localKind == FileEventType::noChange || localKind == FileEventType::delete_) &&
        wantsDelete) {
        const QString path = record->path.value_or(QString());
        return FileOperation(OperationType::delete_, OperationSource::local, path, path, record->serverId);
    }
    const FileEventType localMove = asMove(localKind);
    const FileEventType cloudMove = asMove(cloudKind);
    if (entry && (localMove == FileEventType::move || cloudMove == FileEventType::move) && localMove != FileEventType::delete_ &&
        cloudMove != FileEventType::delete_ && wants(wanted, OperationType::move) && !pathsEqual(record->path, entry->path)) {
        const QString recordPath = record->path.value_or(QString());
        const QString cloudPath = entry->path.value_or(QString());
        if (localMove == FileEventType::move) {
            return FileOperation(OperationType::move, OperationSource::cloud, recordPath, cloudPath, entry->serverId);
        }
        return FileOperation(OperationType::move, OperationSource::local, cloudPath, recordPath, entry->serverId);
    }
    return std::nullopt;
}

std::optional<FileOperation> compareOperation(const std::optional<CloudResult>& entry, const std::optional<SyncRecord>& record,
                                              std::optional<OperationType> wanted) {
    const LocalItemState local = record ? readLocalState(*record) : LocalItemState{};
    return compareOperation(pointerTo(entry), pointerTo(record), wanted, local);
}

}  // namespace iw::file_sync
